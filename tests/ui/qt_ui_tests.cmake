# Widget tests on Qt's offscreen platform: no display needed.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(quillmere_ui_tests
    ${CMAKE_CURRENT_LIST_DIR}/qt_accelerator_text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_accessibility_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_classic_palette_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_everyday_use_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_label_stack_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_main_form_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_placement_description_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_speed_button_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_widget_test_main.cpp
)
target_link_libraries(quillmere_ui_tests PRIVATE
    quillmere_ui quillmere_resources quillmere_test_support Qt6::Test GTest::gtest)
gtest_discover_tests(quillmere_ui_tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES
        LABELS ui
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0"
)

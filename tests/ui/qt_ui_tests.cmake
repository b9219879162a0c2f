# Widget tests on Qt's offscreen platform: no display needed.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(quillmere_ui_tests
    ${CMAKE_CURRENT_LIST_DIR}/qt_accelerator_text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_accessibility_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_classic_palette_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_everyday_use_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_form_fonts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_label_stack_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_main_form_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_scaled_form_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_screen_change_test.cpp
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

# The form again at the scales a desktop commonly sets.
foreach(scale 1.25 1.5 2)
    add_test(NAME QtFormAtScale${scale}
        COMMAND quillmere_ui_tests --gtest_filter=ScaledFormTest.*:LabelStackTest.*:Presses/*)
    set_tests_properties(QtFormAtScale${scale} PROPERTIES
        LABELS ui
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale};LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
endforeach()

# The form moved between screens of four scales.
add_test(NAME QtFormBetweenScreens
    COMMAND quillmere_ui_tests --gtest_filter=ScreenChangeTest.*)
set_tests_properties(QtFormBetweenScreens PROPERTIES
    LABELS ui
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/qt_four_screens.json;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")

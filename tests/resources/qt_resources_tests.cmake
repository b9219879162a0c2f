find_package(Qt6 REQUIRED COMPONENTS Gui)

add_executable(quillmere_artwork_tests ${CMAKE_CURRENT_LIST_DIR}/artwork_test.cpp)
target_link_libraries(quillmere_artwork_tests PRIVATE quillmere_resources Qt6::Gui GTest::gtest_main)
gtest_discover_tests(quillmere_artwork_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ui)

add_executable(quillmere_icon_theme_tests ${CMAKE_CURRENT_LIST_DIR}/qt_icon_theme_test.cpp)
target_compile_definitions(quillmere_icon_theme_tests PRIVATE
    QUILLMERE_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
target_link_libraries(quillmere_icon_theme_tests PRIVATE
    quillmere_resources Qt6::Gui GTest::gtest_main)
gtest_discover_tests(quillmere_icon_theme_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ui)

# What a desktop reads once the program is installed, through the validators
# of the formats (packages desktop-file-utils, appstream, groff-base).
add_test(NAME InstalledDesktopFiles
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/qt_install_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(InstalledDesktopFiles PROPERTIES LABELS ui)

# The Win32 form on a real Windows desktop: Wine on an X server, which
# tools/test-windows.sh starts, or Windows itself. Real windows and real
# mouse input, so the tests run one at a time.
add_executable(quillmere_win32_ui_tests
    ${CMAKE_CURRENT_LIST_DIR}/win32_colour_scheme_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_everyday_use_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_label_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_main_form_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_speed_button_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/win32_ui_driver.cpp
)
target_link_libraries(quillmere_win32_ui_tests PRIVATE
    quillmere_ui quillmere_resources quillmere_test_support comctl32 GTest::gtest_main)
gtest_discover_tests(quillmere_win32_ui_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS "win32;ui" TIMEOUT 120 RUN_SERIAL ON)

# The form's layout again with the desktop at 144 DPI (Wine's LogPixels).
add_executable(quillmere_win32_at_dpi ${PROJECT_SOURCE_DIR}/tests/support/win32_at_dpi.cpp)
if(MINGW)
    # The wide-character entry points, wWinMain and wmain.
    target_link_options(quillmere_win32_at_dpi PRIVATE -municode)
endif()
target_include_directories(quillmere_win32_at_dpi PRIVATE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(quillmere_win32_at_dpi PRIVATE advapi32)
add_test(NAME Win32FormAt144Dpi
    COMMAND quillmere_win32_at_dpi 144 $<TARGET_FILE:quillmere_win32_ui_tests>
        --gtest_filter=MainFormTest.*)
set_tests_properties(Win32FormAt144Dpi PROPERTIES
    LABELS "win32;ui" TIMEOUT 120 RUN_SERIAL ON)

# The form's look again with Windows 10's default colours in the registry.
add_executable(quillmere_win32_with_colours
    ${PROJECT_SOURCE_DIR}/tests/support/win32_with_colours.cpp)
if(MINGW)
    target_link_options(quillmere_win32_with_colours PRIVATE -municode)
endif()
target_include_directories(quillmere_win32_with_colours PRIVATE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(quillmere_win32_with_colours PRIVATE advapi32)
add_test(NAME Win32FormUnderWindows10Colours
    COMMAND quillmere_win32_with_colours $<TARGET_FILE:quillmere_win32_ui_tests>
        --gtest_filter=ColourSchemeTest.*)
set_tests_properties(Win32FormUnderWindows10Colours PROPERTIES
    LABELS "win32;ui" TIMEOUT 120 RUN_SERIAL ON)

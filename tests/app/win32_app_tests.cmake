# The real quillmere.exe under Wine on an X server (tools/test-windows.sh
# starts both), beside Wine's own programs and windows of the test's own.
add_executable(quillmere_win32_program_tests
    ${CMAKE_CURRENT_LIST_DIR}/win32_program_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/win32_child_program.cpp
    ${PROJECT_SOURCE_DIR}/tests/desktop/win32_test_windows.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/win32_ui_driver.cpp
)
target_compile_definitions(quillmere_win32_program_tests PRIVATE
    QUILLMERE_PROGRAM=L"$<TARGET_FILE:quillmere>")
target_link_libraries(quillmere_win32_program_tests PRIVATE
    quillmere_ui quillmere_desktop quillmere_test_support GTest::gtest_main)
add_dependencies(quillmere_win32_program_tests quillmere)
gtest_discover_tests(quillmere_win32_program_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS "win32;e2e" TIMEOUT 180 RUN_SERIAL ON)

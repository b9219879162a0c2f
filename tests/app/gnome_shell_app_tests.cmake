# The program with GNOME Shell: --install-gnome-extension's decisions alone,
# and the program end to end in a headless shell of the tests' own.
add_executable(quillmere_gnome_extension_install_tests
    ${CMAKE_CURRENT_LIST_DIR}/gnome_extension_install_test.cpp)
target_link_libraries(quillmere_gnome_extension_install_tests PRIVATE quillmere_app GTest::gtest_main)
gtest_discover_tests(quillmere_gnome_extension_install_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS core)

add_executable(quillmere_gnome_shell_program_tests
    ${CMAKE_CURRENT_LIST_DIR}/gnome_shell_program_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_event_loop_test_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_reader.cpp)
set_target_properties(quillmere_gnome_shell_program_tests PROPERTIES AUTOMOC ON)
target_compile_definitions(quillmere_gnome_shell_program_tests PRIVATE
    QUILLMERE_PROGRAM="$<TARGET_FILE:quillmere>")
target_link_libraries(quillmere_gnome_shell_program_tests PRIVATE
    quillmere_gnome_shell_harness quillmere_x11_test_harness GTest::gtest)
add_dependencies(quillmere_gnome_shell_program_tests quillmere)
gtest_discover_tests(quillmere_gnome_shell_program_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS e2e TIMEOUT 240 ENVIRONMENT "${QUILLMERE_LSAN_ENVIRONMENT}")
quillmere_discover_tests_in_roots(quillmere_gnome_shell_program_tests gnome 240)

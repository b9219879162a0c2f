# The program with GNOME Shell: --install-gnome-extension's decisions and
# the files it writes, the installer run as a user on a bus of its own, and
# the program end to end in a headless shell of the tests' own.
add_executable(quillmere_gnome_extension_install_tests
    ${CMAKE_CURRENT_LIST_DIR}/gnome_extension_files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gnome_extension_install_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gnome_extension_programs_test.cpp)
target_link_libraries(quillmere_gnome_extension_install_tests PRIVATE quillmere_app GTest::gtest_main)
gtest_discover_tests(quillmere_gnome_extension_install_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS core)

include(GNUInstallDirs)
add_executable(quillmere_gnome_extension_program_tests
    ${CMAKE_CURRENT_LIST_DIR}/gnome_extension_program_test.cpp)
target_compile_definitions(quillmere_gnome_extension_program_tests PRIVATE
    QUILLMERE_PROGRAM="$<TARGET_FILE:quillmere>"
    QUILLMERE_BUILD_DIR="${PROJECT_BINARY_DIR}"
    QUILLMERE_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}"
    QUILLMERE_INSTALL_DATADIR="${CMAKE_INSTALL_DATADIR}"
    QUILLMERE_INSTALLED_PROGRAM="${CMAKE_INSTALL_FULL_BINDIR}/quillmere"
    QUILLMERE_GNOME_EXTENSION_UUID="${QUILLMERE_GNOME_EXTENSION_UUID}")
target_link_libraries(quillmere_gnome_extension_program_tests PRIVATE
    quillmere_program_harness Qt6::Core GTest::gtest_main)
add_dependencies(quillmere_gnome_extension_program_tests quillmere)
gtest_discover_tests(quillmere_gnome_extension_program_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS e2e TIMEOUT 180 ENVIRONMENT "${QUILLMERE_LSAN_ENVIRONMENT}")

add_executable(quillmere_gnome_shell_program_tests
    ${CMAKE_CURRENT_LIST_DIR}/gnome_shell_program_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_event_loop_test_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_reader.cpp)
set_target_properties(quillmere_gnome_shell_program_tests PROPERTIES AUTOMOC ON)
target_compile_definitions(quillmere_gnome_shell_program_tests PRIVATE
    QUILLMERE_PROGRAM="$<TARGET_FILE:quillmere>")
target_link_libraries(quillmere_gnome_shell_program_tests PRIVATE
    quillmere_gnome_shell_harness quillmere_stand_in quillmere_x11_test_harness GTest::gtest)
add_dependencies(quillmere_gnome_shell_program_tests quillmere)
gtest_discover_tests(quillmere_gnome_shell_program_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS e2e TIMEOUT 240 ENVIRONMENT "${QUILLMERE_LSAN_ENVIRONMENT}")
quillmere_discover_tests_in_roots(quillmere_gnome_shell_program_tests gnome 240)

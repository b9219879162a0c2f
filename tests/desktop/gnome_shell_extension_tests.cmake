# The GNOME Shell extension: both forms parse, and the legacy one, which
# Debian 12's GNOME Shell 43 loads, runs in a headless shell of its own.
find_program(QUILLMERE_NODE NAMES node nodejs)
if(QUILLMERE_NODE)
    # node takes a .mjs file as a module whatever its settings.
    add_test(NAME GnomeShellExtensionModuleFormParses
        COMMAND ${CMAKE_COMMAND} -E env sh -c
            "cp \"$1\" \"$2\" && exec \"$0\" --check \"$2\""
            ${QUILLMERE_NODE}
            "${QUILLMERE_GNOME_EXTENSION_DIR}/module/${QUILLMERE_GNOME_EXTENSION_UUID}/extension.js"
            "${CMAKE_CURRENT_BINARY_DIR}/gnome_shell_extension_module.mjs")
    add_test(NAME GnomeShellExtensionLegacyFormParses
        COMMAND ${QUILLMERE_NODE} --check
            "${QUILLMERE_GNOME_EXTENSION_DIR}/legacy/${QUILLMERE_GNOME_EXTENSION_UUID}/extension.js")
    set_tests_properties(GnomeShellExtensionModuleFormParses GnomeShellExtensionLegacyFormParses
        PROPERTIES LABELS core)
else()
    message(WARNING "node not found (package nodejs): the extension's forms are not parsed")
endif()

add_executable(quillmere_gnome_shell_extension_tests gnome_shell_extension_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_event_loop_test_main.cpp)
target_link_libraries(quillmere_gnome_shell_extension_tests PRIVATE
    quillmere_gnome_shell_harness quillmere_stand_in quillmere_x11_test_harness GTest::gtest)
gtest_discover_tests(quillmere_gnome_shell_extension_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS e2e TIMEOUT 180)
quillmere_discover_tests_in_roots(quillmere_gnome_shell_extension_tests gnome 180)

# The program's half, from the shell's answers alone.
add_executable(quillmere_gnome_shell_side_tests gnome_shell_side_test.cpp)
target_link_libraries(quillmere_gnome_shell_side_tests PRIVATE quillmere_compositor GTest::gtest_main)
gtest_discover_tests(quillmere_gnome_shell_side_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS core)

# Not a test: latency and processor time (see the README).
add_executable(quillmere_gnome_shell_measure gnome_shell_measure.cpp
    ${PROJECT_SOURCE_DIR}/tests/app/caption_latency.cpp
    ${PROJECT_SOURCE_DIR}/tests/app/x11_accessibility_reader.cpp)
set_target_properties(quillmere_gnome_shell_measure PROPERTIES AUTOMOC ON)
target_link_libraries(quillmere_gnome_shell_measure PRIVATE
    quillmere_gnome_shell_harness quillmere_stand_in)

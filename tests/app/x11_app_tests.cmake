# The real program under an X server and a window manager of the tests' own.
add_library(quillmere_program_harness STATIC
    ${PROJECT_SOURCE_DIR}/tests/support/x_probe.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/child_process.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/program_environment.cpp
    ${CMAKE_CURRENT_LIST_DIR}/weston_session.cpp
)
target_include_directories(quillmere_program_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR}
    ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(quillmere_program_harness PUBLIC quillmere_x11_test_harness)

set(QUILLMERE_LSAN_ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/ui/lsan.supp:print_suppressions=0")

# Each runs the program as a user would start it.
foreach(name program program_start xwayland_session everyday_use)
    add_executable(quillmere_${name}_tests ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cpp)
    target_compile_definitions(quillmere_${name}_tests PRIVATE
        QUILLMERE_PROGRAM="$<TARGET_FILE:quillmere>" QUILLMERE_VERSION="${PROJECT_VERSION}")
    target_link_libraries(quillmere_${name}_tests PRIVATE
        quillmere_program_harness quillmere_core quillmere_test_support GTest::gtest_main)
    add_dependencies(quillmere_${name}_tests quillmere)
    gtest_discover_tests(quillmere_${name}_tests
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS e2e TIMEOUT 120 ENVIRONMENT "${QUILLMERE_LSAN_ENVIRONMENT}"
    )
endforeach()
# Also on a compositing desktop (metacity) beside a GTK program that draws
# its own decorations.
target_sources(quillmere_program_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/x11_compositing_test.cpp)

# The parts of the program that need no program around them.
add_executable(quillmere_xwayland_desktop_tests
    ${CMAKE_CURRENT_LIST_DIR}/desktop_choice_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xwayland_desktop_test.cpp
)
target_link_libraries(quillmere_xwayland_desktop_tests PRIVATE
    quillmere_app quillmere_test_support GTest::gtest_main)
gtest_discover_tests(quillmere_xwayland_desktop_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS core)

# Both programs' command lines; the Windows one is plain C++.
add_executable(quillmere_command_line_tests
    ${CMAKE_CURRENT_LIST_DIR}/qt_command_line_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_command_line_test.cpp
    ${PROJECT_SOURCE_DIR}/app/win32_command_line.cpp
)
target_link_libraries(quillmere_command_line_tests PRIVATE quillmere_app GTest::gtest_main)
gtest_discover_tests(quillmere_command_line_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS core)

add_executable(quillmere_lost_server_tests ${CMAKE_CURRENT_LIST_DIR}/lost_server_test.cpp)
target_link_libraries(quillmere_lost_server_tests PRIVATE
    quillmere_app quillmere_x11_test_harness GTest::gtest_main)
gtest_discover_tests(quillmere_lost_server_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS x11)

# The program read over the accessibility bus of a D-Bus session of the
# tests' own, as a screen reader reads it.
find_package(Qt6 REQUIRED COMPONENTS DBus)
find_package(PkgConfig REQUIRED)
pkg_check_modules(QUILLMERE_XCB_XTEST REQUIRED IMPORTED_TARGET xcb-xtest)
add_executable(quillmere_accessibility_tests
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_bus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_event_loop_test_main.cpp
)
set_target_properties(quillmere_accessibility_tests PROPERTIES AUTOMOC ON)
target_compile_definitions(quillmere_accessibility_tests PRIVATE
    QUILLMERE_PROGRAM="$<TARGET_FILE:quillmere>"
    QUILLMERE_SESSION_BUS_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_session_bus.sh")
target_link_libraries(quillmere_accessibility_tests PRIVATE
    quillmere_program_harness Qt6::DBus PkgConfig::QUILLMERE_XCB_XTEST GTest::gtest)
add_dependencies(quillmere_accessibility_tests quillmere)
gtest_discover_tests(quillmere_accessibility_tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES
        LABELS e2e
        TIMEOUT 120
        ENVIRONMENT "${QUILLMERE_LSAN_ENVIRONMENT}"
)

# The run with a compositor's binding, in a process of its own on a bus of
# the test's own, around a side that tells when it is put in and taken out.
find_package(Qt6 REQUIRED COMPONENTS Core DBus)
add_executable(quillmere_compositor_side_child ${CMAKE_CURRENT_LIST_DIR}/compositor_side_child.cpp)
target_link_libraries(quillmere_compositor_side_child PRIVATE quillmere_app)
add_executable(quillmere_compositor_session_tests
    ${CMAKE_CURRENT_LIST_DIR}/compositor_session_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_event_loop_test_main.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_private_bus.cpp
)
target_compile_definitions(quillmere_compositor_session_tests PRIVATE
    QUILLMERE_CHILD="$<TARGET_FILE:quillmere_compositor_side_child>")
target_link_libraries(quillmere_compositor_session_tests PRIVATE
    quillmere_program_harness quillmere_test_support Qt6::DBus GTest::gtest)
add_dependencies(quillmere_compositor_session_tests quillmere_compositor_side_child)
gtest_discover_tests(quillmere_compositor_session_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS dbus TIMEOUT 60)

# The program as a native Wayland window on weston, with a compositor of the
# test's own that reports over the session bus, read over AT-SPI.
add_executable(quillmere_test_compositor_program
    ${CMAKE_CURRENT_LIST_DIR}/test_compositor_program.cpp)
target_link_libraries(quillmere_test_compositor_program PRIVATE
    quillmere_program quillmere_resources)
add_executable(quillmere_wayland_program_tests
    ${CMAKE_CURRENT_LIST_DIR}/wayland_program_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_event_loop_test_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_bus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_reader.cpp
)
set_target_properties(quillmere_wayland_program_tests PROPERTIES AUTOMOC ON)
target_compile_definitions(quillmere_wayland_program_tests PRIVATE
    QUILLMERE_TEST_COMPOSITOR_PROGRAM="$<TARGET_FILE:quillmere_test_compositor_program>"
    QUILLMERE_SESSION_BUS_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_session_bus.sh")
target_link_libraries(quillmere_wayland_program_tests PRIVATE
    quillmere_program_harness Qt6::DBus GTest::gtest)
add_dependencies(quillmere_wayland_program_tests quillmere_test_compositor_program)
gtest_discover_tests(quillmere_wayland_program_tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS e2e TIMEOUT 120 ENVIRONMENT "${QUILLMERE_LSAN_ENVIRONMENT}"
)
include(${CMAKE_CURRENT_LIST_DIR}/gnome_shell_app_tests.cmake)

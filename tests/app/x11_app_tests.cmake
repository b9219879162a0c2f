# The real program under an X server and a window manager of the tests' own.
add_library(quillmere_program_harness STATIC
    ${CMAKE_CURRENT_LIST_DIR}/x_probe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/child_process.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_environment.cpp
)
target_include_directories(quillmere_program_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR})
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
add_executable(quillmere_xwayland_desktop_tests ${CMAKE_CURRENT_LIST_DIR}/xwayland_desktop_test.cpp)
target_link_libraries(quillmere_xwayland_desktop_tests PRIVATE
    quillmere_app quillmere_test_support GTest::gtest_main)
gtest_discover_tests(quillmere_xwayland_desktop_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS core)

add_executable(quillmere_lost_server_tests ${CMAKE_CURRENT_LIST_DIR}/lost_server_test.cpp)
target_link_libraries(quillmere_lost_server_tests PRIVATE
    quillmere_app quillmere_x11_test_harness GTest::gtest_main)
gtest_discover_tests(quillmere_lost_server_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS x11)

# Not tests: a bare Qt window and the tool that measures start-up time and
# memory against it (see the README).
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(quillmere_bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
target_link_libraries(quillmere_bare_window PRIVATE Qt6::Widgets)
add_executable(quillmere_startup_measure ${CMAKE_CURRENT_LIST_DIR}/startup_measure.cpp)
target_link_libraries(quillmere_startup_measure PRIVATE quillmere_program_harness)

# The program read over the accessibility bus of a D-Bus session of the
# tests' own, as a screen reader reads it.
find_package(Qt6 REQUIRED COMPONENTS DBus)
find_package(PkgConfig REQUIRED)
pkg_check_modules(QUILLMERE_XCB_XTEST REQUIRED IMPORTED_TARGET xcb-xtest)
add_executable(quillmere_accessibility_tests
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_bus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_test.cpp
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

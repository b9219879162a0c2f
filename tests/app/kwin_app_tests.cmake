# Under KWin, headless, as a Plasma Wayland session runs it: its script
# against a stand-in for the program, and the program itself.
find_package(Qt6 REQUIRED COMPONENTS Core DBus Widgets)

if(NOT TARGET quillmere_desktop_root)
    include(${PROJECT_SOURCE_DIR}/tests/support/desktop_root.cmake)
endif()

add_library(quillmere_kwin_harness STATIC
    ${CMAKE_CURRENT_LIST_DIR}/kwin_session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_report_receiver.cpp
)
target_include_directories(quillmere_kwin_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# A KWin in a root reads the script from the build tree too.
target_compile_definitions(quillmere_kwin_harness PRIVATE
    QUILLMERE_KWIN_SCRIPT_DIR="${CMAKE_BINARY_DIR}/share/quillmere")
target_link_libraries(quillmere_kwin_harness PUBLIC
    quillmere_program_harness quillmere_kwin_fake_pointer quillmere_desktop_root Qt6::DBus)

# A native Wayland window of known size.
add_executable(quillmere_wayland_test_window ${CMAKE_CURRENT_LIST_DIR}/wayland_test_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_report_receiver.cpp)
target_link_libraries(quillmere_wayland_test_window PRIVATE Qt6::Widgets Qt6::DBus)

add_executable(quillmere_kwin_script_tests ${CMAKE_CURRENT_LIST_DIR}/kwin_script_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_event_loop_test_main.cpp)
target_compile_definitions(quillmere_kwin_script_tests PRIVATE
    QUILLMERE_WAYLAND_TEST_WINDOW="$<TARGET_FILE:quillmere_wayland_test_window>")
target_link_libraries(quillmere_kwin_script_tests PRIVATE
    quillmere_kwin_harness quillmere_compositor GTest::gtest)
add_dependencies(quillmere_kwin_script_tests quillmere_wayland_test_window)
gtest_discover_tests(quillmere_kwin_script_tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS e2e TIMEOUT 180 ENVIRONMENT "${QUILLMERE_LSAN_ENVIRONMENT}")
quillmere_discover_tests_in_roots(quillmere_kwin_script_tests kwin 180)

# Not a test: the figures in the README (latency, processor time).
add_executable(quillmere_kwin_measure
    ${CMAKE_CURRENT_LIST_DIR}/kwin_measure.cpp
    ${CMAKE_CURRENT_LIST_DIR}/caption_latency.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_bus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_reader.cpp
)
set_target_properties(quillmere_kwin_measure PROPERTIES AUTOMOC ON)
target_compile_definitions(quillmere_kwin_measure PRIVATE
    QUILLMERE_WAYLAND_TEST_WINDOW="$<TARGET_FILE:quillmere_wayland_test_window>"
    QUILLMERE_SESSION_BUS_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_session_bus.sh")
target_link_libraries(quillmere_kwin_measure PRIVATE quillmere_kwin_harness quillmere_compositor)

# The program itself, read over the accessibility bus.
add_executable(quillmere_kwin_program_tests
    ${CMAKE_CURRENT_LIST_DIR}/kwin_program_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_event_loop_test_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_bus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_reader.cpp
)
set_target_properties(quillmere_kwin_program_tests PROPERTIES AUTOMOC ON)
target_compile_definitions(quillmere_kwin_program_tests PRIVATE
    QUILLMERE_PROGRAM="$<TARGET_FILE:quillmere>"
    QUILLMERE_WAYLAND_TEST_WINDOW="$<TARGET_FILE:quillmere_wayland_test_window>"
    QUILLMERE_SESSION_BUS_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/x11_accessibility_session_bus.sh")
target_link_libraries(quillmere_kwin_program_tests PRIVATE
    quillmere_kwin_harness quillmere_compositor GTest::gtest)
add_dependencies(quillmere_kwin_program_tests quillmere quillmere_wayland_test_window)
gtest_discover_tests(quillmere_kwin_program_tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS e2e TIMEOUT 300 ENVIRONMENT "${QUILLMERE_LSAN_ENVIRONMENT}")
quillmere_discover_tests_in_roots(quillmere_kwin_program_tests kwin 300)

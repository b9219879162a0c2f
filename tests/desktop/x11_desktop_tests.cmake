# The X11 binding's tests, all under the CTest label x11. The server tests
# start their own Xvfb (and openbox) on a free display; nothing here uses the
# developer's $DISPLAY.

# Decoding and monitor arithmetic: no server needed.
add_executable(quillmere_x11_unit_tests
    x11_monitors_test.cpp
    x11_text_test.cpp
    x11_visible_rect_test.cpp
)
target_link_libraries(quillmere_x11_unit_tests PRIVATE
    quillmere_desktop quillmere_test_support GTest::gtest_main)
gtest_discover_tests(quillmere_x11_unit_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS x11)

# One Xvfb with openbox for the whole program (one per test under CTest).
add_executable(quillmere_x11_desktop_tests
    x11_desktop_test.cpp
    x11_shared_display.cpp
)
target_link_libraries(quillmere_x11_desktop_tests PRIVATE
    quillmere_desktop quillmere_x11_test_harness quillmere_test_support GTest::gtest)
gtest_discover_tests(quillmere_x11_desktop_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS x11 TIMEOUT 120)

# Each test on a server of its own, without a window manager or with the
# structures of other ones built by hand: monitors, other screens, other
# frames, invisible margins, the server going away, and the program's own
# windows named. Shaped frames are built with the SHAPE extension.
pkg_check_modules(QUILLMERE_XCB_SHAPE REQUIRED IMPORTED_TARGET xcb-shape)
add_executable(quillmere_x11_own_server_tests
    compositor_xwayland_test.cpp
    x11_display_change_test.cpp
    x11_frame_layouts_test.cpp
    x11_visible_rectangle_test.cpp
    x11_window_name_test.cpp
)
target_link_libraries(quillmere_x11_own_server_tests PRIVATE
    quillmere_desktop quillmere_compositor quillmere_x11_test_harness PkgConfig::QUILLMERE_XCB_SHAPE
    GTest::gtest_main)
gtest_discover_tests(quillmere_x11_own_server_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS x11 TIMEOUT 120)

# The compositors' binding: answers from reports, with an in-memory XWayland
# and a real one for the controls inside X11 windows.
add_executable(quillmere_compositor_desktop_tests compositor_desktop_test.cpp)
target_link_libraries(quillmere_compositor_desktop_tests PRIVATE
    quillmere_compositor quillmere_test_support GTest::gtest_main)
gtest_discover_tests(quillmere_compositor_desktop_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS core)

# The report's a{sv} as QtDBus hands it over, made plain.
add_executable(quillmere_compositor_report_fields_tests compositor_report_fields_test.cpp)
target_link_libraries(quillmere_compositor_report_fields_tests PRIVATE
    quillmere_compositor GTest::gtest_main)
gtest_discover_tests(quillmere_compositor_report_fields_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS core)

# The receiver on a D-Bus session of the test's own, with a fake compositor
# and an impostor beside it.
add_executable(quillmere_compositor_receiver_tests
    compositor_receiver_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_event_loop_test_main.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_private_bus.cpp
)
target_link_libraries(quillmere_compositor_receiver_tests PRIVATE
    quillmere_compositor quillmere_test_support GTest::gtest)
gtest_discover_tests(quillmere_compositor_receiver_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS dbus TIMEOUT 60)

# The binding around a compositor's part: the look a report asks for, the
# part that says nothing, the compositor told apart by the display's socket.
add_executable(quillmere_compositor_binding_tests
    compositor_binding_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_event_loop_test_main.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/qt_private_bus.cpp
)
target_link_libraries(quillmere_compositor_binding_tests PRIVATE
    quillmere_compositor quillmere_test_support GTest::gtest)
gtest_discover_tests(quillmere_compositor_binding_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS dbus TIMEOUT 60)

# Files for the compositor and the display's server, without either.
add_executable(quillmere_compositor_files_tests
    private_runtime_file_test.cpp
    wayland_display_server_test.cpp
)
target_link_libraries(quillmere_compositor_files_tests PRIVATE
    quillmere_compositor GTest::gtest_main)
gtest_discover_tests(quillmere_compositor_files_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS core)

# Needs a Windows desktop: real Windows, or Wine on an X server
# (tools/test-windows.sh starts both).
add_executable(quillmere_win32_desktop_tests
    ${CMAKE_CURRENT_LIST_DIR}/win32_desktop_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_dpi_awareness_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_handle_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_test_windows.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/win32_ui_driver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_text_test.cpp
)
target_link_libraries(quillmere_win32_desktop_tests
    PRIVATE quillmere_desktop quillmere_test_support GTest::gtest_main)
# Wine's first start of a prefix can take long; later ones take seconds.
gtest_discover_tests(quillmere_win32_desktop_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS win32 TIMEOUT 120)

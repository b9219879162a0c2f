# The X11 binding talks to the X server through XCB on a connection of its
# own, so that it needs no GUI toolkit and can be tested alone.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QUILLMERE_XCB REQUIRED IMPORTED_TARGET xcb xcb-randr)

add_library(quillmere_desktop STATIC
    ${CMAKE_CURRENT_LIST_DIR}/x11_connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_desktop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_monitors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_visible_rect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_window_name.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_window_tree.cpp
)
target_include_directories(quillmere_desktop PUBLIC ${PROJECT_SOURCE_DIR})
# The binding's own headers name XCB types, so users of them see XCB too.
target_link_libraries(quillmere_desktop PUBLIC quillmere_core PkgConfig::QUILLMERE_XCB)

# A headless GNOME Shell of the tests' own, the program's place on the bus
# taken by a recorder, and a native Wayland window of an exact size.
find_package(Qt6 REQUIRED COMPONENTS DBus)
find_package(PkgConfig REQUIRED)
pkg_check_modules(QUILLMERE_WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(QUILLMERE_WAYLAND_PROTOCOLS wayland-protocols pkgdatadir)
find_program(QUILLMERE_WAYLAND_SCANNER wayland-scanner REQUIRED)

set(_xdg_shell "${QUILLMERE_WAYLAND_PROTOCOLS}/stable/xdg-shell/xdg-shell.xml")
set(_generated "${CMAKE_CURRENT_BINARY_DIR}/wayland")
add_custom_command(
    OUTPUT "${_generated}/xdg-shell-client-protocol.h" "${_generated}/xdg-shell-protocol.c"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_generated}"
    COMMAND ${QUILLMERE_WAYLAND_SCANNER} client-header "${_xdg_shell}"
            "${_generated}/xdg-shell-client-protocol.h"
    COMMAND ${QUILLMERE_WAYLAND_SCANNER} private-code "${_xdg_shell}"
            "${_generated}/xdg-shell-protocol.c"
    DEPENDS "${_xdg_shell}")
enable_language(C)
add_executable(quillmere_xdg_test_window
    ${CMAKE_CURRENT_LIST_DIR}/xdg_test_window.cpp
    "${_generated}/xdg-shell-protocol.c")
target_include_directories(quillmere_xdg_test_window PRIVATE "${_generated}")
target_link_libraries(quillmere_xdg_test_window PRIVATE PkgConfig::QUILLMERE_WAYLAND_CLIENT)

if(NOT TARGET quillmere_desktop_root)
    include(${CMAKE_CURRENT_LIST_DIR}/desktop_root.cmake)
endif()

add_library(quillmere_gnome_shell_harness STATIC
    ${CMAKE_CURRENT_LIST_DIR}/gnome_shell_session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/report_sink.cpp
)
set_target_properties(quillmere_gnome_shell_harness PROPERTIES AUTOMOC ON)
target_include_directories(quillmere_gnome_shell_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(quillmere_gnome_shell_harness PUBLIC
    QUILLMERE_GNOME_EXTENSION_UUID="${QUILLMERE_GNOME_EXTENSION_UUID}"
    QUILLMERE_GNOME_EXTENSION_DIR="${QUILLMERE_GNOME_EXTENSION_DIR}"
    QUILLMERE_XDG_TEST_WINDOW="$<TARGET_FILE:quillmere_xdg_test_window>")
target_link_libraries(quillmere_gnome_shell_harness PUBLIC
    quillmere_program_harness quillmere_desktop_root Qt6::DBus)
add_dependencies(quillmere_gnome_shell_harness quillmere_xdg_test_window)

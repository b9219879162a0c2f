# The Wayland compositors' binding: the compositor's side reports the window
# under the pointer over the session bus, and the program answers from the
# latest report, with the X11 binding for the controls inside X11 windows.
find_package(Qt6 REQUIRED COMPONENTS Core DBus)

set(QUILLMERE_COMPOSITOR_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/compositor_binding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/compositor_desktop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/compositor_receiver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/compositor_report_fields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/private_runtime_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wayland_display_server.cpp
)
# Each compositor's side (desktop/compositor_side.h), one line each:
# KWin (Plasma):
list(APPEND QUILLMERE_COMPOSITOR_SOURCES ${CMAKE_CURRENT_LIST_DIR}/kwin_side.cpp)

# GNOME Shell:

qt_add_dbus_adaptor(QUILLMERE_COMPOSITOR_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/compositor_window_reports.xml
    desktop/compositor_receiver.h
    quillmere::CompositorReceiver
    compositor_reports_adaptor
    WindowReports1Adaptor
)
add_library(quillmere_compositor STATIC ${QUILLMERE_COMPOSITOR_SOURCES})
set_target_properties(quillmere_compositor PROPERTIES AUTOMOC ON)
target_include_directories(quillmere_compositor PUBLIC ${PROJECT_SOURCE_DIR}
    PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(quillmere_compositor PUBLIC quillmere_core quillmere_desktop Qt6::DBus)

# The program on Linux: the Qt form over the X11 binding.
find_package(Qt6 REQUIRED COMPONENTS Core DBus Gui Widgets)

# Everything of the program but main, so that the tests can reach it.
add_library(quillmere_app STATIC
    ${CMAKE_CURRENT_LIST_DIR}/qt_command_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_compositors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_desktop_choice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_lost_server.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_quit_signals.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xwayland_desktop.cpp
)
target_include_directories(quillmere_app PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(quillmere_app PRIVATE QUILLMERE_VERSION="${PROJECT_VERSION}")
target_link_libraries(quillmere_app PUBLIC
    quillmere_core quillmere_desktop quillmere_compositor Qt6::DBus Qt6::Gui)

# The run of the program with its window, for the program and for the tests
# that run it with compositors of their own.
add_library(quillmere_program STATIC ${CMAKE_CURRENT_LIST_DIR}/qt_program.cpp)
target_link_libraries(quillmere_program PUBLIC quillmere_app quillmere_ui Qt6::Widgets)
# The artwork's header only: the artwork itself is linked into each program.
target_include_directories(quillmere_program PRIVATE ${PROJECT_SOURCE_DIR})

add_executable(quillmere ${CMAKE_CURRENT_LIST_DIR}/qt_main.cpp)
target_link_libraries(quillmere PRIVATE quillmere_program quillmere_resources)

include(GNUInstallDirs)
install(TARGETS quillmere RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
include(${CMAKE_CURRENT_LIST_DIR}/gnome_extension_install.cmake)

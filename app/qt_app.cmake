# The program on Linux: the Qt form over the X11 binding.
add_executable(quillmere ${CMAKE_CURRENT_LIST_DIR}/qt_main.cpp)
target_link_libraries(quillmere PRIVATE quillmere_ui quillmere_desktop quillmere_resources)

include(GNUInstallDirs)
install(TARGETS quillmere RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The program on Windows: the Win32 form over the Win32 binding, one
# executable for the GUI subsystem with the artwork, manifest and version
# information in its resources, and no DLLs but the system's.
add_executable(quillmere WIN32
    ${CMAKE_CURRENT_LIST_DIR}/win32_command_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_main.cpp
)
if(MINGW)
    # The wide-character entry points, wWinMain and wmain.
    target_link_options(quillmere PRIVATE -municode)
endif()
target_link_libraries(quillmere PRIVATE
    quillmere_ui quillmere_desktop quillmere_resources quillmere_program_resources)

install(TARGETS quillmere RUNTIME DESTINATION .)

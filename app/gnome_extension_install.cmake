# quillmere --install-gnome-extension: both forms of the GNOME Shell
# extension go into the program, which installs the one the shell loads.
find_package(Qt6 REQUIRED COMPONENTS DBus)
target_sources(quillmere_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/gnome_extension_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gnome_extension_folders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gnome_extension_programs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_gnome_extension_install.cpp)
target_link_libraries(quillmere_app PUBLIC quillmere_compositor Qt6::DBus)
# The program that cmake --install puts in place, which the extension may
# talk to besides the one that installed it; as a C string.
include(GNUInstallDirs)
set(_installed_program "${CMAKE_INSTALL_FULL_BINDIR}/quillmere")
string(REPLACE "\\" "\\\\" _installed_program "${_installed_program}")
string(REPLACE "\"" "\\\"" _installed_program "${_installed_program}")
target_compile_definitions(quillmere_app PRIVATE
    "QUILLMERE_INSTALLED_PROGRAM=\"${_installed_program}\"")
set(_extension_files)
foreach(form legacy module)
    foreach(file extension.js metadata.json)
        list(APPEND _extension_files
            "${QUILLMERE_GNOME_EXTENSION_DIR}/${form}/${QUILLMERE_GNOME_EXTENSION_UUID}/${file}")
    endforeach()
endforeach()
qt_add_resources(quillmere_app quillmere_gnome_shell_extension
    PREFIX /gnome-shell-extension
    BASE "${QUILLMERE_GNOME_EXTENSION_DIR}"
    FILES ${_extension_files})

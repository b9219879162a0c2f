# The artwork as Windows resources: the icon and the monitor picture,
# converted from the XPM drawings by generate_artwork.py and committed beside
# them. An object library, so that the resources reach every program that
# names it: the program and the tests of its form.
add_library(quillmere_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/win32_artwork.rc)
# The resource compiler reads them; CMake does not see that by itself.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/win32_artwork.rc APPEND PROPERTY OBJECT_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/icon.ico ${CMAKE_CURRENT_LIST_DIR}/monitor.bmp)
target_include_directories(quillmere_resources PRIVATE ${PROJECT_SOURCE_DIR}
    ${CMAKE_CURRENT_LIST_DIR})

# What only the program carries: its manifest and version information, both
# from the project version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/win32_version.h.in
    ${CMAKE_CURRENT_BINARY_DIR}/win32_version.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/win32_quillmere.exe.manifest.in
    ${CMAKE_CURRENT_BINARY_DIR}/quillmere.exe.manifest @ONLY)
add_library(quillmere_program_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/win32_program.rc)
target_include_directories(quillmere_program_resources PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/win32_program.rc APPEND PROPERTY OBJECT_DEPENDS
    ${CMAKE_CURRENT_BINARY_DIR}/quillmere.exe.manifest)

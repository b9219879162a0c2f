# KWin's pointer moved over its fake-input protocol, whose client code
# wayland-scanner writes from plasma-wayland-protocols' description.
pkg_check_modules(QUILLMERE_WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
find_program(QUILLMERE_WAYLAND_SCANNER wayland-scanner REQUIRED)
find_file(QUILLMERE_FAKE_INPUT_XML fake-input.xml
    PATHS /usr/share/plasma-wayland-protocols REQUIRED NO_DEFAULT_PATH)
set(fake_input_dir ${CMAKE_CURRENT_BINARY_DIR}/fake-input)
add_custom_command(
    OUTPUT ${fake_input_dir}/fake-input-client-protocol.h ${fake_input_dir}/fake-input-protocol.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fake_input_dir}
    COMMAND ${QUILLMERE_WAYLAND_SCANNER} client-header ${QUILLMERE_FAKE_INPUT_XML}
            ${fake_input_dir}/fake-input-client-protocol.h
    COMMAND ${QUILLMERE_WAYLAND_SCANNER} private-code ${QUILLMERE_FAKE_INPUT_XML}
            ${fake_input_dir}/fake-input-protocol.c
    DEPENDS ${QUILLMERE_FAKE_INPUT_XML}
    VERBATIM)
# The generated code is C; compiled as such.
enable_language(C)
add_library(quillmere_kwin_fake_pointer STATIC
    ${CMAKE_CURRENT_LIST_DIR}/kwin_fake_pointer.cpp
    ${fake_input_dir}/fake-input-protocol.c)
target_include_directories(quillmere_kwin_fake_pointer
    PUBLIC ${CMAKE_CURRENT_LIST_DIR} PRIVATE ${fake_input_dir})
target_link_libraries(quillmere_kwin_fake_pointer PUBLIC PkgConfig::QUILLMERE_WAYLAND_CLIENT)

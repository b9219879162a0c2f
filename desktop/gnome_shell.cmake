# The GNOME Shell extension, in the two forms GNOME loads: the legacy one
# for GNOME 43 and 44, the ES module for 45 and later. Both are made from
# one shared reporter at configure time, under one uuid, so that the
# program finds the extension by the same name whichever form is loaded.
# Global: the program embeds the extension and the tests install it.
set(QUILLMERE_GNOME_EXTENSION_UUID "quillmere@example.quillmere" CACHE INTERNAL "")
set(QUILLMERE_GNOME_EXTENSION_DIR "${PROJECT_BINARY_DIR}/gnome_shell_extension" CACHE INTERNAL "")
set(QUILLMERE_GNOME_SHELL_FORM "auto" CACHE STRING
    "The extension form cmake --install puts in place: auto (by gnome-shell --version at install time), legacy or module")
set_property(CACHE QUILLMERE_GNOME_SHELL_FORM PROPERTY STRINGS auto legacy module)

set(_extension_source "${CMAKE_CURRENT_LIST_DIR}/gnome_shell_extension")
file(READ "${_extension_source}/reporter.js" QUILLMERE_REPORTER)
foreach(form legacy module)
    if(form STREQUAL "legacy")
        set(QUILLMERE_SHELL_VERSIONS "\"43\", \"44\"")
    else()
        set(QUILLMERE_SHELL_VERSIONS "\"45\", \"46\", \"47\", \"48\", \"49\", \"50\", \"51\"")
    endif()
    set(_out "${QUILLMERE_GNOME_EXTENSION_DIR}/${form}/${QUILLMERE_GNOME_EXTENSION_UUID}")
    configure_file("${_extension_source}/${form}_extension.js.in" "${_out}/extension.js" @ONLY)
    configure_file("${_extension_source}/metadata.json.in" "${_out}/metadata.json" @ONLY)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_extension_source}/reporter.js")

include(GNUInstallDirs)
install(CODE "
    set(form \"${QUILLMERE_GNOME_SHELL_FORM}\")
    if(form STREQUAL \"auto\")
        # GNOME 45 and later load only modules, 43 and 44 only the legacy
        # form; without a shell to ask, the current one is the likelier.
        set(form module)
        execute_process(COMMAND gnome-shell --version OUTPUT_VARIABLE version
                        RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed AND version MATCHES \"GNOME Shell ([0-9]+)\")
            if(CMAKE_MATCH_1 LESS 45)
                set(form legacy)
            endif()
        endif()
    endif()
    message(STATUS \"GNOME Shell extension: the \${form} form\")
    # Both forms have the same files: the other form's, left from an
    # earlier install, would be taken for up to date.
    file(REMOVE_RECURSE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions/${QUILLMERE_GNOME_EXTENSION_UUID}\")
    file(INSTALL \"${QUILLMERE_GNOME_EXTENSION_DIR}/\${form}/${QUILLMERE_GNOME_EXTENSION_UUID}\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions\")
")
# The extension talks only to the programs that its programs.json lists:
# here, the one this install puts in place, named as the kernel names a
# process's executable.
install(CODE "
    set(quillmere_extension \"${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions/${QUILLMERE_GNOME_EXTENSION_UUID}\")
    set(quillmere_program \"${CMAKE_INSTALL_BINDIR}/quillmere\")
")
install(CODE [[
    foreach(path quillmere_extension quillmere_program)
        if(NOT IS_ABSOLUTE "${${path}}")
            set(${path} "${CMAKE_INSTALL_PREFIX}/${${path}}")
        endif()
        cmake_path(NORMAL_PATH ${path})
    endforeach()
    string(REPLACE "\\" "\\\\" json "${quillmere_program}")
    string(REPLACE "\"" "\\\"" json "${json}")
    set(json "[\"${json}\"]")
    # Read back, so that nothing the escapes above miss goes out.
    string(JSON recorded ERROR_VARIABLE unreadable GET "${json}" 0)
    if(unreadable OR NOT recorded STREQUAL quillmere_program)
        message(FATAL_ERROR "cannot name ${quillmere_program} in the extension's programs.json")
    endif()
    file(WRITE "$ENV{DESTDIR}${quillmere_extension}/programs.json" "${json}\n")
]])

# The program's half: it checks that the extension runs.
target_sources(quillmere_compositor PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gnome_shell_side.cpp)
target_compile_definitions(quillmere_compositor PUBLIC
    QUILLMERE_GNOME_EXTENSION_UUID="${QUILLMERE_GNOME_EXTENSION_UUID}")

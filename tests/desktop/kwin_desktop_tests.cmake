# The KWin script under the names of each newer KWin the tests run (see
# tests/support/desktop_root.cmake): in Node, against a stand-in workspace
# built from the scripting headers in that KWin's root.
if(NOT TARGET quillmere_desktop_root)
    include(${PROJECT_SOURCE_DIR}/tests/support/desktop_root.cmake)
endif()
find_program(QUILLMERE_NODE node REQUIRED)
quillmere_desktops(kwin kwin_desktops)
foreach(desktop ${kwin_desktops})
    string(REPLACE ":" ";" fields ${desktop})
    list(GET fields 0 label)
    list(GET fields 1 root)
    add_test(NAME ${label}.KWinScriptUnderItsScriptingNames
        COMMAND ${QUILLMERE_NODE} ${CMAKE_CURRENT_LIST_DIR}/kwin_script_plasma6_test.js
                ${PROJECT_SOURCE_DIR}/desktop/kwin_window_reports.js
                ${QUILLMERE_DESKTOP_ROOTS}/${root}/usr/src/kwin)
    set_tests_properties(${label}.KWinScriptUnderItsScriptingNames PROPERTIES
        LABELS ${label} FIXTURES_REQUIRED ${root}.root)
endforeach()

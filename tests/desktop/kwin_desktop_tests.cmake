# The KWin script under Plasma 6's names, which cannot run here: in Node,
# against a stand-in workspace.
find_program(QUILLMERE_NODE node REQUIRED)
add_test(NAME KWinScriptUnderPlasma6Names
    COMMAND ${QUILLMERE_NODE} ${CMAKE_CURRENT_LIST_DIR}/kwin_script_plasma6_test.js
            ${PROJECT_SOURCE_DIR}/desktop/kwin_window_reports.js)
set_tests_properties(KWinScriptUnderPlasma6Names PROPERTIES LABELS core)

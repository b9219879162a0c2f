# KWin's side: the script KWin runs, beside the loader (kwin_side.cpp, among
# the binding's sources) that puts it in and takes it out over D-Bus.
include(GNUInstallDirs)
# Where the loader looks when the program is not beside share/.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/kwin_side.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS QUILLMERE_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}")

# The build tree holds the script where an installed program finds it:
# share/quillmere/ beside the folder of the program.
set(QUILLMERE_KWIN_SCRIPT ${CMAKE_BINARY_DIR}/share/quillmere/kwin_window_reports.js)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kwin_window_reports.js ${QUILLMERE_KWIN_SCRIPT} COPYONLY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/kwin_window_reports.js
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmere)

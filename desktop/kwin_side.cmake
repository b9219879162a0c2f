# KWin's side: the script KWin runs, carried inside the program, and the
# loader (kwin_side.cpp) that writes it for each run and puts it in and takes
# it out over D-Bus.
file(READ ${CMAKE_CURRENT_LIST_DIR}/kwin_window_reports.js QUILLMERE_KWIN_SCRIPT_TEXT)
if(QUILLMERE_KWIN_SCRIPT_TEXT MATCHES "\\)quillmere_script\"")
    message(FATAL_ERROR "kwin_window_reports.js holds the end of the raw string that carries it")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/kwin_script_text.cpp.in
               ${CMAKE_CURRENT_BINARY_DIR}/kwin_script_text.cpp @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/kwin_window_reports.js)
target_sources(quillmere_compositor PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/kwin_script_text.cpp)

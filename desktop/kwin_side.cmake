# The KWin binding's compositor side: the script KWin runs, and the loader
# that puts it in and takes it out over D-Bus.
find_package(Qt6 REQUIRED COMPONENTS Core DBus)
include(GNUInstallDirs)

add_library(quillmere_kwin_side STATIC ${CMAKE_CURRENT_LIST_DIR}/kwin_side.cpp)
target_include_directories(quillmere_kwin_side PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(quillmere_kwin_side PRIVATE
    QUILLMERE_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}")
target_link_libraries(quillmere_kwin_side PUBLIC quillmere_core Qt6::Core Qt6::DBus)

# The build tree holds the script where an installed program finds it:
# share/quillmere/ beside the folder of the program.
set(QUILLMERE_KWIN_SCRIPT ${CMAKE_BINARY_DIR}/share/quillmere/kwin_window_reports.js)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kwin_window_reports.js ${QUILLMERE_KWIN_SCRIPT} COPYONLY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/kwin_window_reports.js
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmere)

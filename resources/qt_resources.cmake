# The artwork, compiled into the program as Qt resources under :/quillmere/.
find_package(Qt6 REQUIRED COMPONENTS Core Gui)

# An object library, so that the resource initialiser is always linked in.
add_library(quillmere_resources OBJECT)
qt_add_resources(quillmere_resources "artwork"
    PREFIX /quillmere
    FILES monitor.xpm icon.xpm
)
target_link_libraries(quillmere_resources PUBLIC Qt6::Core)

include(GNUInstallDirs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icon.xpm DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps RENAME quillmere.xpm)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quillmere.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

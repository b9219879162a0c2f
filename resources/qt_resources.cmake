# The artwork, compiled into the program as Qt resources under :/quillmere/.
find_package(Qt6 REQUIRED COMPONENTS Core Gui)

# An object library, so that the resource initialiser is always linked in.
# The program takes its artwork from qt_artwork.h; the resources under
# :/quillmere/ hold the same files for the tests that read them as files.
add_library(quillmere_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/qt_artwork.cpp)
qt_add_resources(quillmere_resources "artwork"
    PREFIX /quillmere
    FILES monitor.xpm icon.xpm
)
target_include_directories(quillmere_resources PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quillmere_resources PUBLIC Qt6::Core Qt6::Gui)

# What a desktop needs to list the program: its entry, its icon in the
# theme every desktop falls back on, the metadata software centres read, and
# the manual page.
include(GNUInstallDirs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quillmere.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The release listed is this build's version, dated as the man page is.
set(QUILLMERE_RELEASE_DATE 2026-12-15)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillmere.metainfo.xml.in
    ${CMAKE_CURRENT_BINARY_DIR}/quillmere.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quillmere.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME example.quillmere.Quillmere.metainfo.xml)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quillmere.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

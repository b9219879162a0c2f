# The Win32 binding: plain user32 calls, no GUI toolkit, so it builds and is
# tested with MinGW-w64 as well as with the compiler Qt was built with.
add_library(quillmere_desktop STATIC
    ${CMAKE_CURRENT_LIST_DIR}/win32_desktop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_dpi_awareness.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_text.cpp
)
target_include_directories(quillmere_desktop PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quillmere_desktop PUBLIC quillmere_core user32)

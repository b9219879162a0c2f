# The face over USER32 and GDI32, on Windows. It loads its icon and picture
# from the program's resources (quillmere_resources), which the program
# links.
add_library(quillmere_ui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/win32_classic_drawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_clipboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_dpi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_form_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_main_form.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_main_form_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_palette.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_picture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_speed_buttons.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_tooltip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_wide_text.cpp
)
target_include_directories(quillmere_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quillmere_ui PUBLIC quillmere_core quillmere_form_model quillmere_desktop user32 gdi32)

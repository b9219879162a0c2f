# The face over Qt Widgets, on X11 and Wayland.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(quillmere_ui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/qt_accelerator_label.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_accelerator_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_accessibility.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_bevel_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_classic_palette.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_clipboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_copy_menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_device_pixels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_form_caption.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_main_form.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_main_form_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_native_window_name.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_picture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_speed_button.cpp
)
set_target_properties(quillmere_ui PROPERTIES AUTOMOC ON)
target_include_directories(quillmere_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quillmere_ui PUBLIC quillmere_core quillmere_form_model Qt6::Widgets)
# Names its native windows on X11 through the binding.
target_link_libraries(quillmere_ui PRIVATE quillmere_desktop)
# The artwork (quillmere_resources) is linked by the programs themselves: an
# object library's files reach only the targets that name it directly.

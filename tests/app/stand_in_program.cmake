# A process that stands where Quillmere stands for a compositor's part, and
# the tests' handle on it: listed where the extension looks, it passes for
# Quillmere; copied elsewhere, it is an impostor.
find_package(Qt6 REQUIRED COMPONENTS DBus Widgets)
add_executable(quillmere_stand_in_program
    ${CMAKE_CURRENT_LIST_DIR}/stand_in_program.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_report_receiver.cpp)
target_include_directories(quillmere_stand_in_program PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quillmere_stand_in_program PRIVATE Qt6::Widgets Qt6::DBus)

add_library(quillmere_stand_in STATIC ${CMAKE_CURRENT_LIST_DIR}/stand_in.cpp)
target_include_directories(quillmere_stand_in PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(quillmere_stand_in PUBLIC
    QUILLMERE_STAND_IN_PROGRAM="$<TARGET_FILE:quillmere_stand_in_program>")
target_link_libraries(quillmere_stand_in PUBLIC quillmere_program_harness Qt6::Core)
add_dependencies(quillmere_stand_in quillmere_stand_in_program)

# The artwork as the Windows resources hold it, and the program's manifest
# and version information.
add_executable(quillmere_win32_artwork_tests ${CMAKE_CURRENT_LIST_DIR}/win32_artwork_test.cpp)
target_include_directories(quillmere_win32_artwork_tests PRIVATE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(quillmere_win32_artwork_tests PRIVATE
    QUILLMERE_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources"
    QUILLMERE_PROGRAM_W=L"$<TARGET_FILE:quillmere>"
    QUILLMERE_VERSION_W=L"${PROJECT_VERSION}")
target_link_libraries(quillmere_win32_artwork_tests PRIVATE
    quillmere_resources version GTest::gtest_main)
add_dependencies(quillmere_win32_artwork_tests quillmere)
gtest_discover_tests(quillmere_win32_artwork_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS "win32;ui" TIMEOUT 120)

find_package(Qt6 REQUIRED COMPONENTS Gui)

add_executable(quillmere_artwork_tests ${CMAKE_CURRENT_LIST_DIR}/artwork_test.cpp)
target_link_libraries(quillmere_artwork_tests PRIVATE quillmere_resources Qt6::Gui GTest::gtest_main)
gtest_discover_tests(quillmere_artwork_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ui)

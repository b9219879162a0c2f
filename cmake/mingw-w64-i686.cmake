# Cross build for 32-bit Windows with Debian's MinGW-w64 (package
# g++-mingw-w64-i686). Usage: cmake -DCMAKE_TOOLCHAIN_FILE=<this file>
set(QUILLMERE_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

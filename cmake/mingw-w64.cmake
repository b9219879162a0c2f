# Shared by the MinGW-w64 toolchain files, which set QUILLMERE_MINGW_TRIPLET.
set(CMAKE_SYSTEM_NAME Windows)
if(QUILLMERE_MINGW_TRIPLET MATCHES "^x86_64")
    set(CMAKE_SYSTEM_PROCESSOR AMD64)
else()
    set(CMAKE_SYSTEM_PROCESSOR x86)
endif()

# The POSIX thread model gives the whole C++ thread library, which the
# default win32 model of GCC 12 lacks.
set(CMAKE_C_COMPILER ${QUILLMERE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLMERE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLMERE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUILLMERE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime libraries, so the programs run without MinGW's DLLs beside
# them, under Wine as well as on Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Lets CTest run the tests under Wine. Debian keeps the 64-bit loader out of
# PATH, beside the 32-bit one that the plain "wine" command prefers.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    if(QUILLMERE_MINGW_TRIPLET MATCHES "^x86_64")
        find_program(QUILLMERE_WINE NAMES wine64 wine PATHS /usr/lib/wine)
    else()
        find_program(QUILLMERE_WINE NAMES wine PATHS /usr/lib/wine)
    endif()
    if(QUILLMERE_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLMERE_WINE})
    endif()
endif()

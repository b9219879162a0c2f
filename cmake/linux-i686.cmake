# A 32-bit x86 build on a 64-bit Debian (package g++-multilib), to run the
# core on a 32-bit target. Usage: cmake -DCMAKE_TOOLCHAIN_FILE=<this file>
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
# Static, so the programs also run where only an emulator gives 32-bit
# execution (qemu-i386), with no 32-bit loader installed.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")

# The code without the Windows API as 32-bit x86 Linux programs (GCC
# multilib), so that size_t, pointers and long are 32 bits wide as in the
# product. Counts as a cross build: where this machine's kernel cannot run
# 32-bit programs, the tests run under qemu's user-mode emulator
# (cmake/Vesk.cmake decides which).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(VESK_HOST32 ON)

# The same sources as 64-bit Windows programs. Used to run the Windows tests on
# machines whose kernel cannot execute 32-bit programs (and so cannot run the
# 32-bit Wine); the deliverables stay 32-bit.
set(VESK_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

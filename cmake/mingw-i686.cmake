# The product: 32-bit Windows.
set(VESK_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

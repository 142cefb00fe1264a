# 64-bit Windows with Debian's x86_64 MinGW-w64 cross compiler. Test programs
# run under 64-bit Wine through cmake/wine-run.sh.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(ZUB_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-gcc.cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR env ZUB_WINE_ARCH=win64 ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)

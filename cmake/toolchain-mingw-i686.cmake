# 32-bit Windows with Debian's i686 MinGW-w64 cross compiler. Test programs run
# under Wine through cmake/wine-run.sh.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ZUB_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-gcc.cmake)

# 32-bit Windows promises only 4-byte stack alignment to the code it calls
# (window procedures, a host built with another compiler); functions that keep
# SSE or AVX values on the stack realign it themselves.
set(CMAKE_C_FLAGS_INIT "-mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-mstackrealign")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)

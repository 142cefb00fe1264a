# 32-bit Windows with clang for the MinGW-w64 target and LLVM's linker, which
# write CodeView debug information into a PDB beside every module, as Visual
# Studio and WinDbg read it. The headers, libraries and C++ run-time are those
# of Debian's i686 MinGW-w64 cross compiler (its POSIX-threads flavour), so
# the modules are the GCC build's in all but the code generator. Test
# programs run under Wine through cmake/wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(ZUB_MINGW_TRIPLE i686-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES clang clang-14 REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES clang++ clang++-14 REQUIRED)
set(CMAKE_C_COMPILER_TARGET ${ZUB_MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${ZUB_MINGW_TRIPLE})
find_program(CMAKE_RC_COMPILER NAMES ${ZUB_MINGW_TRIPLE}-windres REQUIRED)
# The MinGW binutils, as the GCC build has them: the checks read their output.
foreach(tool AR RANLIB NM OBJDUMP OBJCOPY STRIP DLLTOOL)
  string(TOLOWER ${tool} name)
  find_program(CMAKE_${tool} NAMES ${ZUB_MINGW_TRIPLE}-${name} REQUIRED)
endforeach()

# clang looks for GCC's C++ headers, libraries and start files under a folder
# named by the version alone; Debian's adds the thread model, so they are
# named here.
file(GLOB ZUB_MINGW_GCC_DIRS LIST_DIRECTORIES true /usr/lib/gcc/${ZUB_MINGW_TRIPLE}/*-posix)
list(SORT ZUB_MINGW_GCC_DIRS COMPARE NATURAL ORDER DESCENDING)
list(GET ZUB_MINGW_GCC_DIRS 0 ZUB_MINGW_GCC_DIR)
set(ZUB_MINGW_CXX_INCLUDES
  "-isystem ${ZUB_MINGW_GCC_DIR}/include/c++ -isystem ${ZUB_MINGW_GCC_DIR}/include/c++/${ZUB_MINGW_TRIPLE}")

set(CMAKE_FIND_ROOT_PATH /usr/${ZUB_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# 32-bit Windows promises only 4-byte stack alignment to the code it calls
# (window procedures, a host built with another compiler); functions that keep
# SSE or AVX values on the stack realign it themselves. -g with -gcodeview
# gives CodeView instead of DWARF.
set(CMAKE_C_FLAGS_INIT "-mstackrealign -gcodeview")
set(CMAKE_CXX_FLAGS_INIT "-mstackrealign -gcodeview ${ZUB_MINGW_CXX_INCLUDES}")

# The compiler's run-time goes into every module, so that a DLL and a test
# program need nothing beyond the system's DLLs; GCC's POSIX-threads C++
# library calls winpthreads, which GCC's driver adds and clang's does not:
# its static library by name, since under -static LLVM's linker takes no
# import library (ZubFisheye.lib, libZubFisheye.dll.a) for a host's -l.
# -B takes GCC's crtbegin.o and crtend.o instead of MinGW-w64's stand-ins:
# they register the module's unwind tables with GCC's unwinder, without which
# no exception is ever caught.
# --pdb= with no name writes MODULE.pdb beside MODULE.dll or MODULE.exe, and
# the module names it without the build's folder, so that debuggers look for
# it beside the module wherever that is installed. The compile flags reach
# the link too, where -gcodeview has nothing to do.
set(ZUB_MINGW_LINK "-fuse-ld=lld -Wl,--pdb= -Wl,--Xlink=-pdbaltpath:%_PDB% -Wno-unused-command-line-argument")
string(APPEND ZUB_MINGW_LINK " -B${ZUB_MINGW_GCC_DIR} -L${ZUB_MINGW_GCC_DIR} -static-libgcc -static-libstdc++ -l:libpthread.a")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${ZUB_MINGW_LINK}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${ZUB_MINGW_LINK}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${ZUB_MINGW_LINK}")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)

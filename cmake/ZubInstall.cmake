# How the shipped modules are installed. Every library or program that ships
# takes one line next to its target: zub_install(TARGET [EXPORT NAME]).
#
# Each file belongs to one install component, which the package of its kind
# takes: runtime (the shared libraries), dev (headers, static and import
# libraries, the CMake and pkg-config files), tools (the programs), gstreamer
# (the plugin), debug (the debug information beside the modules, as an
# installed prefix and the Windows archive have it) and, for Debian's
# packages only, runtime_dbgsym, tools_dbgsym and gstreamer_dbgsym (the same
# information under lib/debug/.build-id, where debuggers look for it).

# Debian's libraries live in the architecture's own folder (lib/x86_64-linux-gnu),
# whatever the prefix; a build folder that GNUInstallDirs gave plain lib
# before is moved on too, one given a folder on the command line is not.
if(ZUB_PLATFORM STREQUAL "headless" AND CMAKE_LIBRARY_ARCHITECTURE)
  get_property(libdir_help CACHE CMAKE_INSTALL_LIBDIR PROPERTY HELPSTRING)
  if(NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR} OR libdir_help STREQUAL "Object code libraries (lib)")
    set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (LIBDIR)" FORCE)
  endif()
endif()
# The Windows SDK holds the 32- and 64-bit builds side by side: each puts its
# modules in bin/x86 or bin/x64 and its libraries in lib/x86 or lib/x64.
if(ZUB_PLATFORM STREQUAL "win32")
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(ZUB_WINDOWS_ARCH x64)
  else()
    set(ZUB_WINDOWS_ARCH x86)
  endif()
  set(CMAKE_INSTALL_BINDIR bin/${ZUB_WINDOWS_ARCH} CACHE PATH "User executables (bin)")
  set(CMAKE_INSTALL_LIBDIR lib/${ZUB_WINDOWS_ARCH} CACHE PATH "Object code libraries (lib)")
endif()
include(GNUInstallDirs)

# Installs TARGET stripped, with its debug information in TARGET-FILE.debug
# beside it, which debuggers find through the file's debug link (a PDB
# beside a module of clang's Windows build). Programs and
# DLLs go to bin, shared objects and static libraries to lib; an installed
# program or shared object finds the libraries beside it or in ../lib.
# With EXPORT, the target is ZubFisheye::NAME in the CMake package. With
# PLUGIN_DIR, a loadable module goes to lib/PLUGIN_DIR and finds the
# libraries in lib.
function(zub_install target)
  cmake_parse_arguments(arg "" "EXPORT;PLUGIN_DIR" "" ${ARGN})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE" OR (WIN32 AND type STREQUAL "SHARED_LIBRARY"))
    set(dir ${CMAKE_INSTALL_BINDIR})
  elseif(arg_PLUGIN_DIR)
    set(dir ${CMAKE_INSTALL_LIBDIR}/${arg_PLUGIN_DIR})
  else()
    set(dir ${CMAKE_INSTALL_LIBDIR})
  endif()
  if(type STREQUAL "EXECUTABLE")
    set(component tools)
  elseif(arg_PLUGIN_DIR)
    set(component gstreamer)
  elseif(type STREQUAL "STATIC_LIBRARY")
    set(component dev)
  else()
    set(component runtime)
  endif()
  if(NOT WIN32)
    if(arg_PLUGIN_DIR)
      set_property(TARGET ${target} PROPERTY INSTALL_RPATH "$ORIGIN/..")
    elseif(type STREQUAL "EXECUTABLE")
      set_property(TARGET ${target} PROPERTY INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
    else()
      set_property(TARGET ${target} PROPERTY INSTALL_RPATH "$ORIGIN")
    endif()
  endif()
  if(arg_EXPORT)
    set_property(TARGET ${target} PROPERTY EXPORT_NAME ${arg_EXPORT})
    install(TARGETS ${target} EXPORT ZubFisheyeTargets
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component}
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${component} NAMELINK_COMPONENT dev
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
      INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  else()
    # Nothing links a module that is not in the package: no import library,
    # and no link-time name of a shared object, which is loaded by its SONAME.
    install(TARGETS ${target}
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component}
      LIBRARY DESTINATION ${dir} COMPONENT ${component} NAMELINK_SKIP
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT unshipped EXCLUDE_FROM_ALL)
  endif()
  set(file "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dir}/$<TARGET_FILE_NAME:${target}>")
  # clang's Windows modules keep their debug information in the PDB that the
  # linker wrote beside them, which goes beside the installed module too; the
  # module's debug directory names it. The DWARF that the MinGW run-time
  # brings into the link is of no use beside it, and goes at once.
  if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT type STREQUAL "STATIC_LIBRARY")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_STRIP} --strip-debug $<TARGET_FILE:${target}> VERBATIM)
    install(FILES $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.pdb
      DESTINATION ${dir} COMPONENT debug)
    return()
  endif()
  if(type STREQUAL "STATIC_LIBRARY")
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug \"${file}\" COMMAND_ERROR_IS_FATAL ANY)"
      COMPONENT ${component})
    return()
  endif()
  # The debug information is taken from the built module by each component
  # that ships it, so that every component installs alone; the copies are
  # the same bytes, and so match the link's checksum.
  set(built $<TARGET_FILE:${target}>)
  set(linked ${CMAKE_CURRENT_BINARY_DIR}/$<TARGET_FILE_NAME:${target}>.debug)
  install(CODE "
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \"${built}\" \"${linked}\" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"${file}\" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" \"--add-gnu-debuglink=${linked}\" \"${file}\" COMMAND_ERROR_IS_FATAL ANY)"
    COMPONENT ${component})
  install(CODE "
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \"${built}\" \"${file}.debug\" COMMAND_ERROR_IS_FATAL ANY)
    file(CHMOD \"${file}.debug\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)"
    COMPONENT debug)
  if(NOT WIN32)
    # lib/debug/.build-id/AB/CDEF....debug for the module whose build ID is ABCDEF...
    install(CODE "
      execute_process(COMMAND \"${CMAKE_READELF}\" -n \"${built}\" OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
      if(NOT notes MATCHES \"Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)\")
        message(FATAL_ERROR \"${built} has no build ID\")
      endif()
      set(debug_file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/debug/.build-id/\${CMAKE_MATCH_1}/\${CMAKE_MATCH_2}.debug\")
      get_filename_component(debug_dir \"\${debug_file}\" DIRECTORY)
      file(MAKE_DIRECTORY \"\${debug_dir}\")
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \"${built}\" \"\${debug_file}\" COMMAND_ERROR_IS_FATAL ANY)
      file(CHMOD \"\${debug_file}\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)"
      COMPONENT ${component}_dbgsym EXCLUDE_FROM_ALL)
  endif()
endfunction()

# How the shipped modules are installed. Every library or program that ships
# takes one line next to its target: zub_install(TARGET [EXPORT NAME]).
include(GNUInstallDirs)

# Installs TARGET stripped, with its debug information in TARGET-FILE.debug
# beside it, which debuggers find through the file's debug link. Programs and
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
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
      INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  else()
    # Nothing links a module that is not in the package: no import library.
    install(TARGETS ${target}
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
      LIBRARY DESTINATION ${dir}
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT unshipped EXCLUDE_FROM_ALL)
  endif()
  set(file "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dir}/$<TARGET_FILE_NAME:${target}>")
  if(type STREQUAL "STATIC_LIBRARY")
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug \"${file}\" COMMAND_ERROR_IS_FATAL ANY)")
  else()
    install(CODE "
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \"${file}\" \"${file}.debug\" COMMAND_ERROR_IS_FATAL ANY)
      file(CHMOD \"${file}.debug\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"${file}\" COMMAND_ERROR_IS_FATAL ANY)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" \"--add-gnu-debuglink=${file}.debug\" \"${file}\" COMMAND_ERROR_IS_FATAL ANY)")
  endif()
endfunction()

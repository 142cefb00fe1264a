# The SDK beyond the modules: public headers, the CMake package, the
# pkg-config file, and CPack's .deb (Linux) or .zip (Windows).
include(CMakePackageConfigHelpers)

set(headers ZubFisheye.h zubfisheye/engine.h zubfisheye/commands.h)
if(ZUB_PLATFORM STREQUAL "headless")
  list(APPEND headers zubfisheye/headless.h zubfisheye/render.h zubfisheye/threads.h)
endif()
foreach(header ${headers})
  get_filename_component(subdir ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/include/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${subdir} COMPONENT dev)
endforeach()

if(ZUB_PLATFORM STREQUAL "win32")
  install(FILES $<TARGET_LINKER_FILE_DIR:ZubFisheye>/ZubFisheye.lib DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
endif()

set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/ZubFisheye)
install(EXPORT ZubFisheyeTargets NAMESPACE ZubFisheye:: DESTINATION ${cmake_dir} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ZubFisheyeConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ZubFisheyeConfig.cmake INSTALL_DESTINATION ${cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZubFisheyeConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZubFisheyeConfig.cmake ${PROJECT_BINARY_DIR}/ZubFisheyeConfigVersion.cmake
  DESTINATION ${cmake_dir} COMPONENT dev)

# Headless hosts call the window system's host API, which has a library of its own.
set(ZUB_PC_LIBS -lZubFisheye)
if(ZUB_PLATFORM STREQUAL "headless")
  string(APPEND ZUB_PC_LIBS " -lZubHeadless")
endif()
file(RELATIVE_PATH ZUB_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${PROJECT_SOURCE_DIR}/cmake/zubfisheye.pc.in ${PROJECT_BINARY_DIR}/zubfisheye.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zubfisheye.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

set(CPACK_PACKAGE_NAME zubfisheye)
set(CPACK_PACKAGE_VENDOR ZubFisheye)
set(CPACK_PACKAGE_CONTACT "ZubFisheye developers <zubfisheye-dev@lists.zubfisheye.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZubFisheye fisheye-camera dewarping component and its SDK")
set(CPACK_VERBATIM_VARIABLES ON)
if(ZUB_PLATFORM STREQUAL "win32")
  set(CPACK_GENERATOR ZIP)
  # One archive holds both Windows builds (bin/x86, bin/x64, lib/x86,
  # lib/x64, one header): the build of the other processor, named by
  # ZUB_SDK_OTHER_BUILD, is installed into it too.
  set(ZUB_SDK_OTHER_BUILD "" CACHE PATH "Build folder of the other Windows processor, for the SDK archive")
  if(ZUB_SDK_OTHER_BUILD)
    set(CPACK_INSTALL_CMAKE_PROJECTS ${ZUB_SDK_OTHER_BUILD} ZubFisheye ALL / ${PROJECT_BINARY_DIR} ZubFisheye ALL /)
    set(CPACK_PACKAGE_FILE_NAME ZubFisheye-${PROJECT_VERSION}-windows-sdk)
  elseif(ZUB_WINDOWS_ARCH STREQUAL "x64")
    set(CPACK_PACKAGE_FILE_NAME ZubFisheye-${PROJECT_VERSION}-win64-sdk)
  else()
    set(CPACK_PACKAGE_FILE_NAME ZubFisheye-${PROJECT_VERSION}-win32-sdk)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/README.txt DESTINATION . COMPONENT dev)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION . RENAME LICENSE.txt COMPONENT dev)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/changelog DESTINATION . RENAME CHANGELOG.txt COMPONENT dev)
else()
  set(CPACK_GENERATOR DEB)
  include(${PROJECT_SOURCE_DIR}/cmake/ZubDebian.cmake)
endif()
include(CPack)

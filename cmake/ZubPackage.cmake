# The SDK beyond the modules: public headers, the CMake package, the
# pkg-config file, and CPack's .deb (Linux) or .zip (Windows).
include(CMakePackageConfigHelpers)

set(headers ZubFisheye.h zubfisheye/engine.h zubfisheye/commands.h)
if(ZUB_PLATFORM STREQUAL "headless")
  list(APPEND headers zubfisheye/headless.h zubfisheye/render.h zubfisheye/threads.h)
endif()
foreach(header ${headers})
  get_filename_component(subdir ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/include/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${subdir})
endforeach()

if(ZUB_PLATFORM STREQUAL "win32")
  install(FILES $<TARGET_LINKER_FILE_DIR:ZubFisheye>/ZubFisheye.lib DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/ZubFisheye)
install(EXPORT ZubFisheyeTargets NAMESPACE ZubFisheye:: DESTINATION ${cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ZubFisheyeConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ZubFisheyeConfig.cmake INSTALL_DESTINATION ${cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZubFisheyeConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZubFisheyeConfig.cmake ${PROJECT_BINARY_DIR}/ZubFisheyeConfigVersion.cmake
  DESTINATION ${cmake_dir})

# Headless hosts call the window system's host API, which has a library of its own.
set(ZUB_PC_LIBS -lZubFisheye)
if(ZUB_PLATFORM STREQUAL "headless")
  string(APPEND ZUB_PC_LIBS " -lZubHeadless")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/zubfisheye.pc.in ${PROJECT_BINARY_DIR}/zubfisheye.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zubfisheye.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set(CPACK_PACKAGE_NAME zubfisheye)
set(CPACK_PACKAGE_VENDOR ZubFisheye)
set(CPACK_PACKAGE_CONTACT "ZubFisheye <zubfisheye@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZubFisheye fisheye-camera dewarping component and its SDK")
set(CPACK_VERBATIM_VARIABLES ON)
if(ZUB_PLATFORM STREQUAL "win32")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ZubFisheye-${PROJECT_VERSION}-win32-sdk)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # zubfisheye loads FFmpeg's device library only to open a camera, so the
  # library scan does not see it.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS libavdevice59)
endif()
include(CPack)

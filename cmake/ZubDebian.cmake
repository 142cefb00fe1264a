# Debian's packages, one for each install component: the run-time libraries,
# the SDK, the command-line host, the GStreamer plugin, and the debug
# information of each of the three that hold modules. Every package carries
# the copyright and the changelog in /usr/share/doc/PACKAGE.
set(deb_version ${PROJECT_VERSION})
set(deb_components runtime dev)
set(runtime_package libzubfisheye${PROJECT_VERSION_MAJOR})
set(runtime_section libs)
set(runtime_summary "ZubFisheye fisheye-camera dewarping component")
set(runtime_description "The component libZubFisheye.so, its display library libZubDDrawV2.so and
its in-memory window system libZubHeadless.so, which host applications reach
through the component.")
set(dev_package libzubfisheye-dev)
set(dev_section libdevel)
set(dev_summary "ZubFisheye fisheye-camera dewarping component: development files")
set(dev_description "The headers, the CMake package (ZubFisheye::component,
ZubFisheye::headless, ZubFisheye::engine), the pkg-config file zubfisheye and
the dewarping engine as a static library, for building hosts of the component.")
set(dev_depends "${runtime_package} (= ${deb_version})")
if(TARGET zubfisheye)
  list(APPEND deb_components tools)
  set(tools_package zubfisheye-tools)
  set(tools_section video)
  set(tools_summary "ZubFisheye command-line host: dewarps fisheye video to files")
  set(tools_description "zubfisheye runs the ZubFisheye viewer without a window system on a recorded
or live fisheye video or image, or on a built-in synthetic camera, and writes
what the viewer shows as video or images.")
  # zubfisheye loads FFmpeg's device library only to open a camera, so the
  # library scan does not see it.
  set(tools_depends libavdevice59)
endif()
if(TARGET gstzubfisheye)
  list(APPEND deb_components gstreamer)
  set(gstreamer_package gstreamer1.0-zubfisheye)
  set(gstreamer_section video)
  set(gstreamer_summary "ZubFisheye fisheye dewarping element for GStreamer")
  set(gstreamer_description "The GStreamer element zubfisheye, which shows a fisheye camera's frames
through the ZubFisheye viewer in its three display modes.")
endif()
foreach(component runtime tools gstreamer)
  if(component IN_LIST deb_components)
    list(APPEND deb_components ${component}_dbgsym)
    set(${component}_dbgsym_package ${${component}_package}-dbgsym)
    set(${component}_dbgsym_section debug)
    set(${component}_dbgsym_summary "debug symbols for ${${component}_package}")
    set(${component}_dbgsym_description "The debug information of the modules of ${${component}_package}, which
debuggers find by each module's build ID.")
    set(${component}_dbgsym_depends "${${component}_package} (= ${deb_version})")
    set(${component}_dbgsym_exclude EXCLUDE_FROM_ALL)
  endif()
endforeach()

# Debian's changelog and manual pages are compressed, without a time stamp.
function(zub_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${source} ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
set(gzipped ${changelog})
zub_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${changelog})
if(tools IN_LIST deb_components)
  set(manual ${PROJECT_BINARY_DIR}/packaging/zubfisheye.1.gz)
  list(APPEND gzipped ${manual})
  zub_gzip(${PROJECT_SOURCE_DIR}/packaging/zubfisheye.1 ${manual})
  install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
endif()
add_custom_target(zub_packaging_docs ALL DEPENDS ${gzipped})

set(CPACK_DEB_COMPONENT_INSTALL ON)
# Each package's description begins with its own summary, not the SDK's.
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
set(CPACK_COMPONENTS_ALL ${deb_components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${deb_version})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
foreach(component ${deb_components})
  string(TOUPPER ${component} name)
  set(CPACK_DEBIAN_${name}_PACKAGE_NAME ${${component}_package})
  set(CPACK_DEBIAN_${name}_PACKAGE_SECTION ${${component}_section})
  set(CPACK_DEBIAN_${name}_DESCRIPTION "${${component}_summary}\n${${component}_description}")
  if(component MATCHES "_dbgsym$")
    set(CPACK_DEBIAN_${name}_PACKAGE_SHLIBDEPS OFF)
  endif()
  if(DEFINED ${component}_depends)
    set(CPACK_DEBIAN_${name}_PACKAGE_DEPENDS "${${component}_depends}")
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${${component}_package}
    COMPONENT ${component} ${${component}_exclude})
endforeach()
# The run-time package says which SONAMEs it provides, for the packages of
# hosts that link them, and has the linker's cache brought up to date.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)

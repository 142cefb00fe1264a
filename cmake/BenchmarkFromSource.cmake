# Google Benchmark built from Debian's source package with the current (cross)
# compiler, for builds whose target cannot use the system's prebuilt library.
# Provides the same benchmark:: targets as find_package(benchmark).
# bench/windows_vs_native.sh unpacks the sources (apt-get source benchmark).
set(ZUB_BENCHMARK_SOURCE_DIR "" CACHE PATH "Google Benchmark sources")
if(NOT EXISTS ${ZUB_BENCHMARK_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "ZUB_BENCHMARK_SOURCE_DIR must name Google Benchmark's sources")
endif()
set(BENCHMARK_ENABLE_TESTING OFF CACHE BOOL "" FORCE)
set(BENCHMARK_ENABLE_GTEST_TESTS OFF CACHE BOOL "" FORCE)
set(BENCHMARK_ENABLE_INSTALL OFF CACHE BOOL "" FORCE)
set(BENCHMARK_ENABLE_WERROR OFF CACHE BOOL "" FORCE)
# The sources are no git checkout: "0.0.0" makes the library take its
# project's own version.
set(GIT_VERSION 0.0.0)
add_subdirectory(${ZUB_BENCHMARK_SOURCE_DIR} ${CMAKE_BINARY_DIR}/benchmark EXCLUDE_FROM_ALL SYSTEM)

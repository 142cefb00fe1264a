#!/bin/sh
# Installs what the 32- and 64-bit Windows builds and their tests need on
# Debian 12, as root: the i686 and x86_64 MinGW-w64 cross compilers,
# GoogleTest's sources (built with the
# cross compiler), LLVM's dlltool and linker (the import library in the format
# of Microsoft's tools, and a test host linked by a linker of that kind),
# clang, which builds the shipped DLLs with their PDBs, and LLVM's tools that
# read those (llvm-pdbutil, llvm-readobj),
# 32- and 64-bit Wine to run the tests, a virtual X display, and a font with the
# metrics of the templates' "Arial".
set -eu

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    cmake ninja-build googletest \
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev llvm lld clang \
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev \
    wine wine32:i386 wine64 xvfb xauth fonts-liberation

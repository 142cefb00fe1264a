#!/bin/sh
# Installs what the native build, its tests, the benchmarks, the
# command-line host and the GStreamer plugin need on Debian 12, as root; clang
# with its libFuzzer for the fuzz targets; Debian's package tools, which make
# and check the .deb packages.
set -eu
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    g++ cmake ninja-build pkg-config binutils clang libclang-rt-14-dev \
    libgtest-dev libgmock-dev libbenchmark-dev \
    libavformat-dev libavcodec-dev libavdevice-dev libswscale-dev libavutil-dev \
    ffmpeg \
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-tools \
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-x \
    xvfb xauth xdotool \
    python3-dev python3-venv python3-pip pybind11-dev python3-numpy python3-pytest \
    dpkg-dev file lintian man-db

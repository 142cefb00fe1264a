#!/bin/sh
# Installs what the native build, its tests, the benchmarks and the
# command-line host need on Debian 12, as root.
set -eu
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    g++ cmake ninja-build pkg-config binutils \
    libgtest-dev libgmock-dev libbenchmark-dev \
    libavformat-dev libavcodec-dev libavdevice-dev libswscale-dev libavutil-dev \
    ffmpeg

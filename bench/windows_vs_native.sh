#!/bin/sh
# The engine and one viewer-core frame in the 32- and 64-bit Windows builds
# under Wine beside the native build, at one thread count, and the ratio of
# each to native:
#
#   sh bench/windows_vs_native.sh [THREADS, default 4]
#
# Builds what it runs: build/win32-bench and build/win64-bench (the MinGW
# compilers, Google Benchmark from Debian's source package, unpacked there by
# `apt-get source benchmark`, which needs a deb-src line in apt's sources)
# and the benchmarks of build/linux-bench. ZUB_BENCH_DIRS="NATIVE WIN32 WIN64"
# names other build folders, ZUB_BENCHMARK_SOURCE_DIR sources unpacked
# elsewhere. Each figure is the fastest of five repetitions.
set -eu
cd "$(dirname "$0")/.."
threads=${1:-4}
set -- ${ZUB_BENCH_DIRS:-build/linux-bench build/win32-bench build/win64-bench}
native=$1 win32=$2 win64=$3
filter='BM_BuildLensMap/|BuildPanoMap/repeats|RemapFrame/1280|CoreFrame/width:1280/height:1024/mode:(1|3)/'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

sources=${ZUB_BENCHMARK_SOURCE_DIR:-$(pwd)/build/benchmark-source}
if [ ! -f "$sources/CMakeLists.txt" ]; then
    mkdir -p "$sources.tmp"
    (cd "$sources.tmp" && apt-get source -q benchmark >/dev/null)
    mv "$sources.tmp"/benchmark-*/ "$sources"
    rm -rf "$sources.tmp"
fi

configure() { # DIR [CMAKE OPTIONS...]
    dir=$1
    shift
    [ -f "$dir/CMakeCache.txt" ] ||
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUB_BUILD_TESTS=OFF \
            -DZUB_BUILD_BENCHMARKS=ON "$@" >/dev/null
}
configure "$native"
configure "$win32" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake -DZUB_PLATFORM=win32 \
    -DZUB_BENCHMARK_SOURCE_DIR="$sources"
configure "$win64" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake -DZUB_PLATFORM=win32 \
    -DZUB_BENCHMARK_SOURCE_DIR="$sources"
cmake --build "$native" --target zub_bench_engine zub_bench_pipeline >/dev/null
for dir in "$win32" "$win64"; do
    cmake --build "$dir" --target zub_bench_engine zub_bench_core_frame >/dev/null
done

# "name milliseconds" for each benchmark's fastest repetition.
fastest() {
    ZUBFISHEYE_THREADS=$threads "$@" --benchmark_filter="$filter" 2>/dev/null | awk '
        $1 ~ /_min$/ {
            t = $2; if ($3 == "us") t /= 1000; else if ($3 == "ns") t /= 1e6; else if ($3 == "s") t *= 1000
            name = $1; sub(/\/repeats:5_min$/, "", name); sub(/\/exact:0$/, "", name)
            if (name !~ /\/exact:1$/) print name, t
        }'
}
fastest "$native/bin/zub_bench_engine" > "$work/native"
fastest "$native/bin/zub_bench_pipeline" >> "$work/native"
for arch in win32 win64; do
    eval dir=\$$arch
    wine="cmake/wine-run.sh"
    [ "$arch" = win32 ] || wine="env ZUB_WINE_ARCH=win64 cmake/wine-run.sh"
    fastest $wine "$dir/bin/zub_bench_engine.exe" > "$work/$arch"
    fastest $wine "$dir/bin/zub_bench_core_frame.exe" >> "$work/$arch"
done

echo "$threads engine threads; milliseconds, fastest of five; ratio to native"
awk '
    FILENAME ~ /native$/ { order[++n] = $1; native[$1] = $2; next }
    FILENAME ~ /win32$/ { w32[$1] = $2; next }
    { w64[$1] = $2 }
    END {
        printf "%-52s %9s %9s %6s %9s %6s\n", "benchmark", "native", "win32", "x", "win64", "x"
        for (i = 1; i <= n; ++i) {
            k = order[i]
            if (!(k in w32) || !(k in w64)) continue
            printf "%-52s %9.3f %9.3f %6.2f %9.3f %6.2f\n", k, native[k], w32[k], w32[k] / native[k], w64[k], w64[k] / native[k]
        }
    }' "$work/native" "$work/win32" "$work/win64"

#!/bin/sh
# The speed targets side by side in one run: sh bench/targets.sh [BUILD_DIR]
# Every figure is the fastest of five repetitions (the machine may be shared);
# the processed frames are M1 at the viewer's opening size, bitmap drawing.
set -eu
bin=${1:-build/linux}/bin
m1='mode:32811/surface:0/moved:0'
best() {  # PROGRAM FILTER: the fastest wall time of each matching benchmark, in ms
    "$@" --benchmark_min_time=0.3 2>/dev/null | awk '/_min / { print $1, $2, $3 }' | sed 's|/repeats:5_min||'
}
frame() { best "$bin/zub_bench_pipeline" --benchmark_filter="ProcessedFrame/width:$1/height:$2/$m1"; }

echo "== yardstick: single-thread cv::remap"
if [ -x "$bin/zub_bench_opencv_remap" ]; then best "$bin/zub_bench_opencv_remap"; else echo "(not built: no OpenCV)"; fi
echo "== processed M1 frame, default threads"
for size in "1280 1024" "2880 2880" "4000 3000"; do frame $size; done
echo "== processed M1 frame, ZUBFISHEYE_THREADS=1"
ZUBFISHEYE_THREADS=1 best "$bin/zub_bench_pipeline" --benchmark_filter="ProcessedFrame/width:2880/height:2880/$m1"
echo "== engine: lens map + panorama map at 1280 x 1024, the pipeline alone"
best "$bin/zub_bench_engine" --benchmark_filter='BM_BuildMaps|BM_FisheyePipeline'

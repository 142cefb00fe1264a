#!/bin/sh
# The six speed targets side by side with their yardsticks, all measured in
# one run (about two minutes; longer the more viewers row 5 holds):
#
#   sh bench/targets.sh [BUILD_DIR, default build/linux]
#
# Every row that runs the viewer is measured for both renderers, exact and
# one-pass (ZUBFISHEYE_RENDER in the environment of each run). "One core" is
# taskset on one core (the last, or ZUB_BENCH_CORE) with ZUBFISHEYE_THREADS=1,
# and ffmpeg with -threads 1 -filter_threads 1.
#
#  1. Command-line host, M1 at 650 x 530, on a 150-frame 1280 x 1024 H.264
#     clip of the synthetic camera, written to the null muxer: processor
#     seconds (user + system) on one core, against ffmpeg's v360 making one
#     flat 650 x 530 view of the same clip. Decoding alone and decoding to
#     BGR are shown beside them. Target <= 1 x.
#  2. The same in M3, against v360's 650 x 530 equirectangular picture. Target <= 1 x.
#  3. One viewer frame (the frame handed in and one tick of the frame timer
#     through the public interface on the headless backend, drawing
#     included) of a 2048 x 2048 camera, M1, the viewer moved to 650 x 530,
#     one core, against a memcpy of the frame in the same run. Target <= 6 x.
#  4. The same for a 4000 x 3000 camera in M3. Target <= 3 x.
#  5. Viewer cores of a 2048 x 2048 camera in M1 at 650 x 530 that one process
#     holds at 30 frames a second, each on its own thread, default threads
#     (zub_bench_viewers_held: 95% of the frames within their 33 ms slot).
#     Target >= 48.
#  6. Four GStreamer zubfisheye elements in one pipeline on four streams of
#     1280 x 1024 BGR, each in a streaming thread of its own and one engine
#     thread, against one element alone: wall time; and the same on I420
#     streams, as decoders give them. Target <= 1.3 x.
#
# Command lines take turns round after round (ZUB_BENCH_ROUNDS, default 3),
# so that a machine shared with other work slows them alike; each figure is
# the best of its rounds. Benchmark figures are the fastest of five
# repetitions.
set -eu
build=${1:-build/linux}
bin=$build/bin
rounds=${ZUB_BENCH_ROUNDS:-3}
core=${ZUB_BENCH_CORE:-$(($(nproc) - 1))}
renderers="exact onepass"
gst_buffers=150
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

for program in zubfisheye zub_bench_pipeline zub_bench_viewers_held zub_bench_cpu_time; do
    if [ ! -x "$bin/$program" ]; then
        echo "targets.sh: no $bin/$program (build with ZUB_BUILD_BENCHMARKS=ON and ZUB_BUILD_TOOLS=ON)" >&2
        exit 1
    fi
done

one_core() { taskset -c "$core" env ZUBFISHEYE_THREADS=1 "$@"; }

# Processor seconds (user + system) of one run of a command on one core.
cpu() {
    if ! "$bin/zub_bench_cpu_time" taskset -c "$core" env ZUBFISHEYE_THREADS=1 "$@" > "$work/cpu" 2> "$work/stderr"; then
        cat "$work/stderr" >&2
        exit 1
    fi
    awk '{ printf "%.3f", $1 + $2 }' "$work/cpu"
}
host() { cpu env ZUBFISHEYE_RENDER="$1" "$bin/zubfisheye" -i "$work/clip.mp4" --mode "$2" --size 650x530 -o - -f null; }
ffmpeg_null() { cpu ffmpeg -v error -nostdin -threads 1 -filter_threads 1 -i "$work/clip.mp4" "$@" -f null -; }

# Figures by name: each round's figure kept, the best (smallest) read back.
keep() { echo "$2" >> "$work/figure.$1"; }
best() { sort -g "$work/figure.$1" | head -n 1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f x", a / b }'; }

rows=$work/rows
row() { printf '%-46s %-8s %11s   %-26s %8s  %s\n' "$@"; }

echo "== the clip: 150 frames 1280x1024 H.264 of the synthetic camera; command lines on core $core, $rounds rounds"
# The clip as the yardsticks were first measured on: x264 at its fastest preset.
"$bin/zubfisheye" --raw --camera 1280x1024 --frames 150 -preset ultrafast -o "$work/clip.mp4" > /dev/null 2>&1
flat=v360=input=fisheye:ih_fov=180:iv_fov=180:output=flat:w=650:h=530
equi=v360=input=fisheye:ih_fov=180:iv_fov=180:output=e:w=650:h=530
round=0
while [ "$round" -lt "$rounds" ]; do
    round=$((round + 1))
    for renderer in $renderers; do
        t=$(host "$renderer" m1); keep "m1.$renderer" "$t"
        t=$(host "$renderer" m3); keep "m3.$renderer" "$t"
    done
    t=$(ffmpeg_null -vf "$flat"); keep flat "$t"
    t=$(ffmpeg_null -vf "$equi"); keep equi "$t"
    t=$(ffmpeg_null); keep decode "$t"
    t=$(ffmpeg_null -pix_fmt bgr24); keep bgr "$t"
done
for renderer in $renderers; do
    row "1 CLI M1 650x530, CPU s, 1 core" "$renderer" "$(best "m1.$renderer") s" "v360 flat $(best flat) s" \
        "$(ratio "$(best "m1.$renderer")" "$(best flat)")" "<= 1 x" >> "$rows"
done
for renderer in $renderers; do
    row "2 CLI M3 650x530, CPU s, 1 core" "$renderer" "$(best "m3.$renderer") s" "v360 equirect $(best equi) s" \
        "$(ratio "$(best "m3.$renderer")" "$(best equi)")" "<= 1 x" >> "$rows"
done
context="ffmpeg decoding alone $(best decode) s, decoding to BGR $(best bgr) s (150 frames, CPU s, 1 core)"

echo "== viewer frames on core $core, one thread, and the frame's memcpy in the same run"
filter='ProcessedFrame/width:2048/height:2048/mode:32811/surface:0/moved:2/'
filter="$filter|ProcessedFrame/width:4000/height:3000/mode:32813/surface:0/moved:2/"
filter="$filter|FrameCopy/width:(2048/height:2048|4000/height:3000)/"
# The fastest repetition of one benchmark of a run, in ms.
fastest() { awk -v name="$1" 'index($1, name) == 1 && /_min / { print $2 }' "$2"; }
for renderer in $renderers; do
    one_core env ZUBFISHEYE_RENDER="$renderer" "$bin/zub_bench_pipeline" --benchmark_filter="$filter" \
        --benchmark_min_time=0.3 2> /dev/null > "$work/pipeline.$renderer"
    copy2048=$(fastest FrameCopy/width:2048/height:2048/ "$work/pipeline.$renderer")
    copy4000=$(fastest FrameCopy/width:4000/height:3000/ "$work/pipeline.$renderer")
    m1=$(fastest ProcessedFrame/width:2048/height:2048/ "$work/pipeline.$renderer")
    m3=$(fastest ProcessedFrame/width:4000/height:3000/ "$work/pipeline.$renderer")
    row "3 viewer frame 2048x2048 M1 650x530, 1 core" "$renderer" "$m1 ms" "memcpy 12.6 MB $copy2048 ms" \
        "$(ratio "$m1" "$copy2048")" "<= 6 x" >> "$work/rows3"
    row "4 viewer frame 4000x3000 M3 650x530, 1 core" "$renderer" "$m3 ms" "memcpy 36 MB $copy4000 ms" \
        "$(ratio "$m3" "$copy4000")" "<= 3 x" >> "$work/rows4"
done
cat "$work/rows3" "$work/rows4" >> "$rows"

echo "== viewers held at 30 fps, 2048x2048 M1 at 650x530, one thread each, default threads"
for renderer in $renderers; do
    echo "-- $renderer"
    ZUBFISHEYE_RENDER="$renderer" "$bin/zub_bench_viewers_held" --seconds 3 | tee "$work/held.$renderer"
    held=$(awk '/^largest held:/ { print $3 }' "$work/held.$renderer")
    row "5 viewers held at 30 fps, 2048x2048 M1" "$renderer" "$held" "95% of frames in 33 ms" \
        "$(awk -v n="$held" 'BEGIN { printf "%.2f x", n / 48 }')" ">= 48" >> "$rows"
done

echo "== GStreamer: 4 zubfisheye elements on 4 streams against 1, $gst_buffers buffers each, one engine thread"
export GST_PLUGIN_PATH="$build/gstreamer" GST_REGISTRY="$work/registry.bin"
if command -v gst-launch-1.0 > /dev/null && gst-inspect-1.0 zubfisheye > /dev/null 2>&1; then
    # Wall time in ms of one pipeline of that many branches of streams in that format.
    wall() {
        branch="videotestsrc num-buffers=$gst_buffers ! video/x-raw,format=$3,width=1280,height=1024,framerate=30/1"
        branch="$branch ! queue ! zubfisheye circle=default ! video/x-raw,width=650,height=530 ! fakesink sync=false"
        start=$(date +%s%N)
        # The branches are split into the words of one pipeline.
        ZUBFISHEYE_THREADS=1 ZUBFISHEYE_RENDER="$1" gst-launch-1.0 -q $(i=0; while [ "$i" -lt "$2" ]; do
            echo "$branch"; i=$((i + 1)); done) > /dev/null
        echo $((($(date +%s%N) - start) / 1000000))
    }
    # BGR streams, and I420 ones as a decoder gives them, which the element samples as they come.
    round=0
    while [ "$round" -lt "$rounds" ]; do
        round=$((round + 1))
        for format in BGR I420; do
            for renderer in $renderers; do
                t=$(wall "$renderer" 1 "$format"); keep "gst1.$format.$renderer" "$t"
                t=$(wall "$renderer" 4 "$format"); keep "gst4.$format.$renderer" "$t"
            done
        done
    done
    for format in BGR I420; do
        for renderer in $renderers; do
            one=$(best "gst1.$format.$renderer") four=$(best "gst4.$format.$renderer")
            row "6 GStreamer 4 elements / 1, wall, $format" "$renderer" "$four ms" "1 element $one ms" \
                "$(ratio "$four" "$one")" "<= 1.3 x" >> "$rows"
        done
    done
else
    row "6 GStreamer 4 elements / 1, wall" "-" "-" "(no gst-launch-1.0 or no plugin)" "-" "<= 1.3 x" >> "$rows"
fi

echo
row "measure" "renderer" "figure" "yardstick" "ratio" "target"
cat "$rows"
echo "($context)"

#!/bin/sh
# Wall time of the command-line host against ffmpeg's v360 filter on the same
# clip in the same run: a 150-frame 1280 x 1024 H.264 clip of the synthetic
# camera, turned into 1300 x 838 H.264 by each. The host shows M3 (the two
# 180-degree halves) at 1300 x 838; v360 maps the 180-degree fisheye to an
# equirectangular picture of that size. Both encode with libx264 at the
# host's settings (ultrafast, crf 18, 4:2:0); v360 is also timed at
# libx264's default preset. Each figure is the best of three runs.
#
#   sh bench/cli_vs_v360.sh [folder of zubfisheye, default build/linux/bin]
set -eu
bin=${1:-build/linux/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

"$bin/zubfisheye" --raw --camera 1280x1024 --frames 150 -o "$work/clip.mp4"

# Best wall time in milliseconds of three runs of the command.
best_ms() {
    best=
    for run in 1 2 3; do
        start=$(date +%s%N)
        "$@" > /dev/null
        ms=$((($(date +%s%N) - start) / 1000000))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "$best"
}

v360="v360=input=fisheye:ih_fov=180:iv_fov=180:output=e:w=1300:h=838"
host=$(best_ms "$bin/zubfisheye" -i "$work/clip.mp4" --mode m3 --size 1300x838 -o "$work/host.mp4" -y)
same=$(best_ms ffmpeg -v error -nostdin -y -i "$work/clip.mp4" -vf "$v360" \
    -c:v libx264 -preset ultrafast -crf 18 -pix_fmt yuv420p "$work/v360.mp4")
medium=$(best_ms ffmpeg -v error -nostdin -y -i "$work/clip.mp4" -vf "$v360" \
    -c:v libx264 -pix_fmt yuv420p "$work/v360-medium.mp4")

echo "150 frames 1280x1024 -> 1300x838, wall time, best of 3"
echo "zubfisheye --mode m3 (x264 ultrafast)   $host ms"
echo "ffmpeg v360 (x264 ultrafast)            $same ms"
echo "ffmpeg v360 (x264 default preset)       $medium ms"
awk -v h="$host" -v s="$same" -v m="$medium" \
    'BEGIN { printf "zubfisheye / v360: %.2f x (same encoder settings), %.2f x (default preset)\n", h / s, h / m }'

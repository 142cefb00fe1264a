#!/bin/sh
# Wall time of the command-line host against ffmpeg's v360 filter on the same
# clip in the same run: a 150-frame 1280 x 1024 H.264 clip of the synthetic
# camera, turned into 1300 x 838 H.264 by each. The host shows M3 (the two
# 180-degree halves) at 1300 x 838; v360 maps the 180-degree fisheye to an
# equirectangular picture of that size. Both encode with libx264 4:2:0 at
# crf 18, once at its fastest preset and once at its default one (the
# host's own default). The commands take turns, round after round, so that a
# machine shared with other work slows them alike; each figure is the best of
# its rounds.
#
#   sh bench/cli_vs_v360.sh [folder of zubfisheye, default build/linux/bin] [rounds, default 3]
set -eu
bin=${1:-build/linux/bin}
rounds=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

"$bin/zubfisheye" --raw --camera 1280x1024 --frames 150 -preset ultrafast -o "$work/clip.mp4"

# Wall time in milliseconds of one run of the command.
run_ms() {
    start=$(date +%s%N)
    "$@" > /dev/null
    echo $((($(date +%s%N) - start) / 1000000))
}

# The smaller of a best so far (empty for none) and a new time.
best() { if [ -z "$1" ] || [ "$2" -lt "$1" ]; then echo "$2"; else echo "$1"; fi; }

v360="v360=input=fisheye:ih_fov=180:iv_fov=180:output=e:w=1300:h=838"
fast= same= host= medium=
round=0
while [ "$round" -lt "$rounds" ]; do
    round=$((round + 1))
    fast=$(best "$fast" "$(run_ms "$bin/zubfisheye" -i "$work/clip.mp4" --mode m3 --size 1300x838 -preset ultrafast \
        -o "$work/host-fast.mp4" -y)")
    same=$(best "$same" "$(run_ms ffmpeg -v error -nostdin -y -i "$work/clip.mp4" -vf "$v360" \
        -c:v libx264 -preset ultrafast -crf 18 -pix_fmt yuv420p "$work/v360.mp4")")
    host=$(best "$host" "$(run_ms "$bin/zubfisheye" -i "$work/clip.mp4" --mode m3 --size 1300x838 -o "$work/host.mp4" -y)")
    medium=$(best "$medium" "$(run_ms ffmpeg -v error -nostdin -y -i "$work/clip.mp4" -vf "$v360" \
        -c:v libx264 -crf 18 -pix_fmt yuv420p "$work/v360-medium.mp4")")
done

echo "150 frames 1280x1024 -> 1300x838, wall time, best of $rounds rounds"
echo "zubfisheye --mode m3 (x264 ultrafast)   $fast ms"
echo "ffmpeg v360 (x264 ultrafast)            $same ms"
echo "zubfisheye --mode m3 (x264 medium)      $host ms"
echo "ffmpeg v360 (x264 medium)               $medium ms"
awk -v f="$fast" -v s="$same" -v h="$host" -v m="$medium" \
    'BEGIN { printf "zubfisheye / v360: %.2f x (ultrafast), %.2f x (medium)\n", f / s, h / m }'

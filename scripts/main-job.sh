#!/bin/sh
# The main job: installs what is needed, builds, and runs the command-line
# host on the built-in synthetic camera. Writes a picture of each display
# mode and a short M1 video with AutoPan turning into out/.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset linux -DZUB_BUILD_TOOLS=ON
cmake --build --preset linux -j "$(nproc)"
mkdir -p out
host=build/linux/bin/zubfisheye
for mode in m1 m2 m3; do
    "$host" --mode "$mode" --frames 3 -o "out/$mode.png" -y
done
"$host" --mode m1 --frames 160 -o out/m1-autopan.mp4 -y
echo "written:"
ls -1 "$PWD"/out/m1.png "$PWD"/out/m2.png "$PWD"/out/m3.png "$PWD"/out/m1-autopan.mp4

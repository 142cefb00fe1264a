#!/bin/sh
# Installs what is needed, builds, and runs every test: the native build with
# the GStreamer plugin, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer, the
# 32- and 64-bit Windows builds under Wine, the builds as shipped (no test hooks):
# installed, packaged (.deb, .zip) and used by hosts built against the SDK,
# the Python wheel, installed into a fresh environment and held to the
# command-line host, and the fuzz targets for a minute each.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/install-win32-deps.sh
jobs=$(nproc)
for preset in linux asan tsan win32 win64 linux-sdk win32-sdk win64-sdk; do
    echo "== $preset"
    # The tsan preset builds and runs only the threaded tests.
    case $preset in
        linux | asan | linux-sdk) tools=ON ;;
        *) tools=OFF ;;
    esac
    # The 64-bit SDK's archive holds the 32-bit build made just before it.
    other=
    [ "$preset" != win64-sdk ] || other=-DZUB_SDK_OTHER_BUILD=$(pwd)/build/win32-sdk
    cmake --preset "$preset" -DZUB_BUILD_TOOLS=$tools -DZUB_BUILD_GSTREAMER=$tools $other
    cmake --build --preset "$preset" -j "$jobs"
    # The Windows tests share one virtual display and its pointer: one at a time.
    case $preset in
        win32 | win64) ctest --preset "$preset" ;;
        *) ctest --preset "$preset" -j "$jobs" ;;
    esac
done
echo "== python"
# Debian's interpreter, the one with Debian's NumPy and pytest.
python=/usr/bin/python3
rm -rf build/python/dist build/python/venv
ZUB_PYTHON_BUILD_DIR=$PWD/build/python/cmake $python -m pip wheel --no-deps -w build/python/dist ./python
$python -m venv --system-site-packages build/python/venv
build/python/venv/bin/pip install --no-index build/python/dist/zubfisheye-*.whl
PYTHONDONTWRITEBYTECODE=1 ZUBFISHEYE_CLI=$PWD/build/linux/bin/zubfisheye \
    build/python/venv/bin/python -m pytest -q -p no:cacheprovider python/tests
echo "== fuzz"
sh scripts/fuzz.sh 60

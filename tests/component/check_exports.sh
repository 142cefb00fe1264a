#!/bin/sh
# The component exports the interface's two C functions, the two of its
# engine's threads and its renderer choice, and nothing of its inside (hosts reach the headless
# window system through its dependency on libZubHeadless.so); the test
# accessor only when built with the test hooks:
# check_exports.sh LIBRARY [--test-hooks]
set -eu
symbols=$(nm -D --defined-only "$1" | awk '$2 ~ /^[TDBRW]$/ { print $3 }')
required="IFishEye_Create IFishEye_Release ZubFisheye_SetEngineThreads ZubFisheye_GetEngineThreads ZubFisheye_SetRenderer"
allowed='IFishEye_|ZubFisheye_'
if [ "${2:-}" = --test-hooks ]; then
    required="$required ZubFisheyeTest_Viewer ZubFisheyeTest_State"
    allowed="$allowed|ZubFisheyeTest_"
fi
for name in $required; do
    printf '%s\n' "$symbols" | grep -qx "$name" || { echo "missing export: $name"; exit 1; }
done
# Instances of standard library templates keep their default visibility.
unexpected=$(printf '%s\n' "$symbols" | grep -Ev "^($allowed|_ZN?K?St|_init\$|_fini\$)" || true)
[ -z "$unexpected" ] || { echo "unexpected exports:"; printf '%s\n' "$unexpected"; exit 1; }
echo "exports ok"

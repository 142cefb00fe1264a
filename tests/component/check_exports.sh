#!/bin/sh
# The component exports its two C functions (and the test hooks) and nothing
# of its inside: check_exports.sh LIBRARY
set -eu
symbols=$(nm -D --defined-only "$1" | awk '$2 ~ /^[TDBRW]$/ { print $3 }')
for required in IFishEye_Create IFishEye_Release; do
    printf '%s\n' "$symbols" | grep -qx "$required" || { echo "missing export: $required"; exit 1; }
done
# Instances of standard library templates keep their default visibility.
unexpected=$(printf '%s\n' "$symbols" | grep -Ev '^(IFishEye_|ZubFisheyeTest_|_ZN?K?St|_init$|_fini$)' || true)
[ -z "$unexpected" ] || { echo "unexpected exports:"; printf '%s\n' "$unexpected"; exit 1; }
echo "exports ok"

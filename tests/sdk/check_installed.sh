#!/bin/sh
# An installed SDK ships no test hooks, and its modules are stripped with
# their debug information in FILE.debug beside them:
# check_installed.sh OBJDUMP NM PREFIX
set -eu
objdump=$1
nm=$2
prefix=$3
tests=$(cd "$(dirname "$0")/.." && pwd)
fail() {
    echo "$*"
    exit 1
}
sections() { "$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ { print $2 }'; }
stripped() {
    [ -f "$1" ] || fail "$1 is not installed"
    ! sections "$1" | grep -q '^\.debug_' || fail "$1 is not stripped"
    sections "$1" | grep -qx '\.gnu_debuglink' || fail "$1 has no link to its debug information"
    sections "$1.debug" | grep -qx '\.debug_info' || fail "$1.debug holds no debug information"
}

if [ -f "$prefix/bin/ZubFisheye.dll" ]; then
    sh "$tests/win32_host/check_dll_exports.sh" "$objdump" "$prefix/bin/ZubFisheye.dll" IFishEye_Create IFishEye_Release
    sh "$tests/win32_host/check_dll_exports.sh" "$objdump" "$prefix/bin/ZubDDrawV2.dll" \
        ZubDDraw_Create ZubDDraw_Release ZBColor_Create ZBColor_Release
    for module in ZubFisheye.dll ZubDDrawV2.dll FisheyeHost.exe; do
        stripped "$prefix/bin/$module"
        version=$("$objdump" -p "$prefix/bin/$module" |
            awk '/MajorSubsystemVersion/ { major = $2 } /MinorSubsystemVersion/ { minor = $2 } END { print major "." minor }')
        [ "$version" = 6.0 ] || fail "$module asks for Windows $version, not 6.0"
    done
    # What a compiler asks for: the stdcall names, imported by their plain names.
    for library in libZubFisheye.dll.a ZubFisheye.lib; do
        symbols=$("$nm" "$prefix/lib/$library")
        for name in __imp__IFishEye_Create@0 __imp__IFishEye_Release@4; do
            printf '%s\n' "$symbols" | grep -q " $name\$" || fail "$library has no $name"
        done
    done
else
    library=$prefix/lib/libZubFisheye.so
    soname=$("$objdump" -p "$library" | awk '$1 == "SONAME" { print $2 }')
    [ "$soname" = libZubFisheye.so.1 ] || fail "SONAME is '$soname'"
    [ -f "$prefix/lib/$soname" ] || fail "$soname is not installed"
    sh "$tests/component/check_exports.sh" "$library"
    exports=$("$nm" -D --defined-only "$prefix/lib/libZubDDrawV2.so" | awk '$2 == "T" { print $3 }' |
        grep -v '^_ZN\?K\?St' | sort | tr '\n' ' ')
    [ "$exports" = "ZBColor_Create ZBColor_Release ZubDDraw_Create ZubDDraw_Release " ] ||
        fail "libZubDDrawV2.so exports $exports"
    for module in lib/libZubFisheye.so.1.0 lib/libZubHeadless.so.1.0 lib/libZubDDrawV2.so bin/zubfisheye; do
        stripped "$prefix/$module"
    done
    plugins=$prefix/lib/gstreamer-1.0
    if [ -f "$plugins/libgstzubfisheye.so" ]; then
        stripped "$plugins/libgstzubfisheye.so"
        # GStreamer loads it from its folder; it needs no other library of the SDK.
        registry=$(mktemp)
        GST_PLUGIN_PATH=$plugins GST_REGISTRY=$registry gst-inspect-1.0 zubfisheye >/dev/null ||
            { rm -f "$registry"; fail "GStreamer cannot load the installed plugin"; }
        rm -f "$registry"
    fi
fi
echo "installed SDK ok"

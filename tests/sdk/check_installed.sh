#!/bin/sh
# An installed SDK ships no test hooks, and its modules are stripped with a
# link to their debug information: FILE.debug beside them, or with
# DEBUG_ROOT (Debian's layout) DEBUG_ROOT/.build-id/AB/CDEF....debug for the
# module whose build ID is ABCDEF.... That information holds the symbol table,
# and the compiler's debug information when DEBUG_INFO is yes:
# check_installed.sh OBJDUMP NM PREFIX LIBDIR DEBUG_INFO [DEBUG_ROOT]
set -eu
objdump=$1
nm=$2
prefix=$3
libdir=$prefix/$4
# A Windows build's modules are in the bin folder of its libraries' processor
# (lib/x86 and bin/x86).
bindir=$prefix/bin${4#lib}
debug_info=$5
debug_root=${6:-}
tests=$(cd "$(dirname "$0")/.." && pwd)
fail() {
    echo "$*"
    exit 1
}
sections() { "$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ { print $2 }'; }
debug_file() {
    if [ -z "$debug_root" ]; then
        echo "$1.debug"
        return
    fi
    id=$(readelf -n "$1" | awk '$1 == "Build" && $2 == "ID:" { print $3 }')
    [ -n "$id" ] || fail "$1 has no build ID"
    echo "$debug_root/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug"
}
stripped() {
    [ -f "$1" ] || fail "$1 is not installed"
    ! sections "$1" | grep -q '^\.debug_' || fail "$1 is not stripped"
    sections "$1" | grep -qx '\.gnu_debuglink' || fail "$1 has no link to its debug information"
    debug=$(debug_file "$1")
    [ -f "$debug" ] || fail "$1 has no debug information in $debug"
    [ -n "$("$nm" "$debug" 2>/dev/null)" ] || fail "$debug holds no symbol table"
    if [ "$debug_info" = yes ]; then
        sections "$debug" | grep -qx '\.debug_info' || fail "$debug holds no debug information"
    fi
}

if [ -f "$bindir/ZubFisheye.dll" ]; then
    sh "$tests/win32_host/check_dll_exports.sh" "$objdump" "$bindir/ZubFisheye.dll" IFishEye_Create IFishEye_Release
    sh "$tests/win32_host/check_dll_exports.sh" "$objdump" "$bindir/ZubDDrawV2.dll" \
        ZubDDraw_Create ZubDDraw_Release ZBColor_Create ZBColor_Release
    # With ZUB_LLVM_PDBUTIL and ZUB_LLVM_READOBJ (LLVM's tools), the modules
    # carry PDBs instead, checked with one of each module's sources.
    for module in ZubFisheye.dll:component/zub_ifisheye.cpp ZubDDrawV2.dll:ddraw/win32/window_output.cpp \
        FisheyeHost.exe:tools/fisheye_host/main.cpp; do
        source=${module#*:}
        module=${module%%:*}
        if [ -n "${ZUB_LLVM_PDBUTIL:-}" ]; then
            sh "$tests/sdk/check_pdb.sh" "$ZUB_LLVM_PDBUTIL" "$ZUB_LLVM_READOBJ" "$bindir/$module" "$source"
        else
            stripped "$bindir/$module"
        fi
        version=$("$objdump" -p "$bindir/$module" |
            awk '/MajorSubsystemVersion/ { major = $2 } /MinorSubsystemVersion/ { minor = $2 } END { print major "." minor }')
        [ "$version" = 6.0 ] || fail "$module asks for Windows $version, not 6.0"
    done
    # What a compiler asks for: the stdcall names, imported by their plain
    # names; x64 has neither decoration nor the leading underscore.
    case $("$objdump" -f "$bindir/ZubFisheye.dll") in
        *x86-64*) imports="__imp_IFishEye_Create __imp_IFishEye_Release" ;;
        *) imports="__imp__IFishEye_Create@0 __imp__IFishEye_Release@4" ;;
    esac
    for library in libZubFisheye.dll.a ZubFisheye.lib; do
        symbols=$("$nm" "$libdir/$library")
        for name in $imports; do
            printf '%s\n' "$symbols" | grep -q " $name\$" || fail "$library has no $name"
        done
    done
else
    # Every library by its SONAME; hosts link the component and the window
    # system by their plain names, and the display library is loaded, never linked.
    for name in ZubFisheye ZubHeadless ZubDDrawV2; do
        soname=$("$objdump" -p "$libdir/lib$name.so.1.0" | awk '$1 == "SONAME" { print $2 }')
        [ "$soname" = "lib$name.so.1" ] || fail "the SONAME of lib$name.so.1.0 is '$soname'"
        [ "$(readlink "$libdir/$soname")" = "lib$name.so.1.0" ] || fail "$soname does not name lib$name.so.1.0"
        stripped "$libdir/lib$name.so.1.0"
    done
    for name in ZubFisheye ZubHeadless; do
        [ "$(readlink "$libdir/lib$name.so")" = "lib$name.so.1" ] || fail "lib$name.so does not name lib$name.so.1"
    done
    [ ! -e "$libdir/libZubDDrawV2.so" ] || fail "libZubDDrawV2.so is installed: nothing links it"
    sh "$tests/component/check_exports.sh" "$libdir/libZubFisheye.so.1"
    exports=$("$nm" -D --defined-only "$libdir/libZubDDrawV2.so.1" | awk '$2 == "T" { print $3 }' |
        grep -v '^_ZN\?K\?St' | sort | tr '\n' ' ')
    [ "$exports" = "ZBColor_Create ZBColor_Release ZubDDraw_Create ZubDDraw_Release " ] ||
        fail "libZubDDrawV2.so.1 exports $exports"
    stripped "$prefix/bin/zubfisheye"
    plugins=$libdir/gstreamer-1.0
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

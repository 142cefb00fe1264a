#!/bin/sh
# A DLL exports exactly the given names, undecorated, and imports nothing but
# the system's own DLLs: check_dll_exports.sh OBJDUMP DLL NAME...
set -eu
objdump=$1
dll=$2
shift 2
table=$("$objdump" -p "$dll")
# The name table: lines "[   n] Name" after "[Ordinal/Name Pointer] Table".
exports=$(printf '%s\n' "$table" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^[[:space:]]*\[ *[0-9]*\] \([^ ]*\)$/\1/p' | sort)
expected=$(printf '%s\n' "$@" | sort)
if [ "$exports" != "$expected" ]; then
    echo "$dll exports:"; printf '%s\n' "$exports"
    echo "expected:"; printf '%s\n' "$expected"
    exit 1
fi
imports=$(printf '%s\n' "$table" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$imports" ] || { echo "$dll: no import table found"; exit 1; }
for dll_name in $imports; do
    case $dll_name in
        kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll | msvfw32.dll | comdlg32.dll) ;;
        *) echo "$dll imports $dll_name, which is not a system DLL"; exit 1 ;;
    esac
done
echo "$(basename "$dll"): exports and imports ok"

#!/bin/sh
# CPack's package holds the same clean SDK as the install tree: makes the
# package, unpacks it and checks what it unpacked:
# check_package.sh CPACK CONFIG FOLDER OBJDUMP NM
set -eu
cpack=$1
config=$2
folder=$3
rm -rf "$folder"
"$cpack" --config "$config" -B "$folder" >/dev/null
package=$(find "$folder" -maxdepth 1 \( -name '*.deb' -o -name '*.zip' \) | head -n 1)
[ -n "$package" ] || { echo "no package in $folder"; exit 1; }
mkdir "$folder/unpacked"
case $package in
    *.deb)
        dpkg-deb -x "$package" "$folder/unpacked"
        prefix=$folder/unpacked/usr
        ;;
    *.zip)
        (cd "$folder/unpacked" && cmake -E tar xf "$package")
        prefix=$(find "$folder/unpacked" -mindepth 1 -maxdepth 1 -type d)
        ;;
esac
echo "$(basename "$package"):"
sh "$(dirname "$0")/check_installed.sh" "$4" "$5" "$prefix"

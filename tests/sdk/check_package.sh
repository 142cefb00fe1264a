#!/bin/sh
# CPack's packages hold the same clean SDK as the install tree: makes them,
# unpacks them and checks what they unpacked. Debian's packages each hold
# their own part, with the copyright and the changelog, and pass lintian;
# the Windows archive carries the readme, the licence and the changelog:
# check_package.sh CPACK CONFIG FOLDER OBJDUMP NM LIBDIR DEBUG_INFO PACKAGING
set -eu
cpack=$1
config=$2
folder=$3
objdump=$4
nm=$5
libdir=$6
debug_info=$7
packaging=$8
sdk=$(dirname "$0")
fail() {
    echo "$*"
    exit 1
}
rm -rf "$folder"
"$cpack" --config "$config" -B "$folder" >/dev/null
mkdir "$folder/unpacked"

zip=$(find "$folder" -maxdepth 1 -name '*.zip')
if [ -n "$zip" ]; then
    (cd "$folder/unpacked" && cmake -E tar xf "$zip")
    prefix=$(find "$folder/unpacked" -mindepth 1 -maxdepth 1 -type d)
    echo "$(basename "$zip"):"
    cmp "$packaging/README.txt" "$prefix/README.txt" || fail "the archive has no README.txt"
    cmp "$packaging/copyright" "$prefix/LICENSE.txt" || fail "the archive has no LICENSE.txt"
    cmp "$packaging/changelog" "$prefix/CHANGELOG.txt" || fail "the archive has no CHANGELOG.txt"
    # Each build the archive holds, the one made here among them; a build
    # made by clang has PDBs, read with LLVM's tools.
    [ -d "$prefix/$libdir" ] || fail "the archive has no $libdir"
    for archdir in "$prefix"/lib/*/; do
        arch=$(basename "$archdir")
        if [ -f "$prefix/bin/$arch/ZubFisheye.pdb" ]; then
            ZUB_LLVM_PDBUTIL=${ZUB_LLVM_PDBUTIL:-$(command -v llvm-pdbutil || command -v llvm-pdbutil-14)} \
            ZUB_LLVM_READOBJ=${ZUB_LLVM_READOBJ:-$(command -v llvm-readobj || command -v llvm-readobj-14)} \
                sh "$sdk/check_installed.sh" "$objdump" "$nm" "$prefix" "lib/$arch" "$debug_info"
        else
            env -u ZUB_LLVM_PDBUTIL -u ZUB_LLVM_READOBJ \
                sh "$sdk/check_installed.sh" "$objdump" "$nm" "$prefix" "lib/$arch" "$debug_info"
        fi
    done
    exit 0
fi

# What each package may hold besides its documentation, as a pattern of the
# paths below the root: the plugin goes to the folder that Debian's GStreamer
# loads its own plugins from.
plugins=$(dirname "$(realpath "$(gst-inspect-1.0 coreelements | awk '$1 == "Filename" { print $2 }')")")
lib=usr/$libdir
contents() {
    case $1 in
        libzubfisheye1) echo "$lib/libZub(Fisheye|Headless|DDrawV2)\.so\.1(\.0)?" ;;
        libzubfisheye-dev) echo "usr/include/(ZubFisheye\.h|zubfisheye/[a-z]+\.h)|$lib/libZub(Fisheye|Headless)\.so|$lib/libzubfisheye_engine\.a|$lib/cmake/ZubFisheye/[A-Za-z-]+\.cmake|$lib/pkgconfig/zubfisheye\.pc" ;;
        zubfisheye-tools) echo "usr/bin/zubfisheye|usr/share/man/man1/zubfisheye\.1\.gz" ;;
        gstreamer1.0-zubfisheye) echo "${plugins#/}/libgstzubfisheye\.so" ;;
        *-dbgsym) echo "usr/lib/debug/\.build-id/[0-9a-f]{2}/[0-9a-f]{38}\.debug" ;;
        *) fail "unexpected package $1" ;;
    esac
}
depends() {
    case $1 in
        libzubfisheye-dev) echo "libzubfisheye1 (= $version)" ;;
        zubfisheye-tools) echo libavdevice59 ;;
        *-dbgsym) echo "${1%-dbgsym} (= $version)" ;;
    esac
}
version=$(dpkg-parsechangelog -l "$packaging/changelog" -S Version)
maintainer=$(dpkg-parsechangelog -l "$packaging/changelog" -S Maintainer)
root=$folder/unpacked
names=
for package in "$folder"/*.deb; do
    name=$(dpkg-deb -f "$package" Package)
    names="$names $name"
    echo "$(basename "$package"):"
    [ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "$name is not version $version"
    [ "$(dpkg-deb -f "$package" Maintainer)" = "$maintainer" ] || fail "$name is not maintained by $maintainer"
    for dependency in $(depends "$name" | tr ' ' '#'); do
        dpkg-deb -f "$package" Depends | tr -d ' ' | tr ',' '\n' | grep -qxF "$(echo "$dependency" | tr -d '#')" ||
            fail "$name does not depend on $(echo "$dependency" | tr '#' ' ')"
    done
    dpkg-deb -x "$package" "$root"
    doc=$root/usr/share/doc/$name
    cmp "$packaging/copyright" "$doc/copyright" || fail "$name has no copyright file"
    gzip -dc "$doc/changelog.gz" | cmp "$packaging/changelog" - || fail "$name has no changelog"
    strays=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' |
        grep -v "^usr/share/doc/$name/" | grep -Evx "$(contents "$name")" || true)
    [ -z "$strays" ] || fail "$name holds $strays"
done
expected=" libzubfisheye-dev libzubfisheye1 libzubfisheye1-dbgsym zubfisheye-tools zubfisheye-tools-dbgsym"
expected="$expected gstreamer1.0-zubfisheye gstreamer1.0-zubfisheye-dbgsym"
[ "$(echo $names | tr ' ' '\n' | sort)" = "$(echo $expected | tr ' ' '\n' | sort)" ] ||
    fail "the packages are$names, not$expected"

sh "$sdk/check_installed.sh" "$objdump" "$nm" "$root/usr" "$libdir" "$debug_info" "$root/usr/lib/debug"
# GStreamer's own folder is all it needs to find the plugin.
registry=$folder/registry.bin
env -u GST_PLUGIN_PATH GST_PLUGIN_SYSTEM_PATH="$root$plugins" GST_REGISTRY="$registry" \
    gst-inspect-1.0 zubfisheye >/dev/null || fail "GStreamer does not find the plugin in $plugins"
# apt finds everything the packages depend on, here or in Debian.
apt-get install -s "$folder"/*.deb >"$folder/apt.txt" 2>&1 || { cat "$folder/apt.txt"; fail "apt cannot install the packages"; }
man --warnings -l "$root/usr/share/man/man1/zubfisheye.1.gz" 2>"$folder/man.txt" >/dev/null
[ ! -s "$folder/man.txt" ] || fail "the manual page has errors: $(cat "$folder/man.txt")"
lintian --fail-on error --tag-display-limit 0 "$folder"/*.deb >"$folder/lintian.txt" ||
    { cat "$folder/lintian.txt"; fail "lintian finds errors"; }
echo "lintian: $(grep -c '^E:' "$folder/lintian.txt") errors, $(grep -c '^W:' "$folder/lintian.txt") warnings"

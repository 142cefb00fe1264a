#!/bin/bash
# Runs a Windows program under Wine: wine-run.sh PROGRAM [ARGS...]
#
# The Wine prefix lives in the build tree (the nearest folder above the
# program that holds a CMakeCache.txt, else $ZUB_WINEPREFIX or a folder under
# /tmp) and is made once, without the Mono and Gecko installers and without
# menu entries or file associations. When DISPLAY is unset a private virtual X
# display is started for this one run.
set -euo pipefail

program=$1
find_prefix() {
    local dir
    dir=$(cd "$(dirname "$program")" && pwd)
    while [ "$dir" != / ]; do
        if [ -f "$dir/CMakeCache.txt" ]; then
            echo "$dir/wineprefix"
            return
        fi
        dir=$(dirname "$dir")
    done
    echo "${TMPDIR:-/tmp}/zub-wineprefix-$(id -u)"
}

export WINEPREFIX=${ZUB_WINEPREFIX:-$(find_prefix)}
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINE_NO_DOWNLOADS=1

xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
    xvfb_pid=$!
    read -r display_number <"$fifo"
    rm -f "$fifo"
    export DISPLAY=:$display_number
fi

# Concurrent first runs would each try to build the prefix.
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wine wineboot --init >/dev/null 2>&1
        wineserver --wait
    fi
) 9>"$WINEPREFIX.lock"

# Windows programs end their lines with CR LF; tests and test discovery read
# plain lines.
wine "$@" | tr -d '\r'

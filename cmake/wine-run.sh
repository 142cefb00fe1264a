#!/bin/bash
# Runs a Windows program under Wine: wine-run.sh PROGRAM [ARGS...]
# Makes the Wine prefix of a build tree ahead of time: wine-run.sh --prepare DIR
#
# The Wine prefix lives in the build tree (the nearest folder above the
# program that holds a CMakeCache.txt, else $ZUB_WINEPREFIX or a folder under
# /tmp). It is made once, without the Mono and Gecko installers, without menu
# entries or file associations, and with a virtual desktop so that windows do
# not wait for a window manager. Without DISPLAY, one virtual X display serves
# every program of the prefix while its Wine session lasts; a watcher stops it
# once no program runs and the session has ended. ZUB_WINE_DPI (default 96)
# picks a prefix of its own whose screen has that many dots per inch.
# ZUB_WINE_ARCH (win32 by default, win64 for 64-bit programs) is the kind of
# prefix; the programs of one build tree are all of one kind.
set -euo pipefail

if [ "$1" = --prepare ]; then
    start=$2
else
    start=$(dirname "$1")
fi
dpi=${ZUB_WINE_DPI:-96}
arch=${ZUB_WINE_ARCH:-win32}
suffix=
[ "$dpi" = 96 ] || suffix=-${dpi}dpi
find_prefix() {
    local dir
    dir=$(cd "$start" && pwd)
    while [ "$dir" != / ]; do
        if [ -f "$dir/CMakeCache.txt" ]; then
            echo "$dir/wineprefix$suffix"
            return
        fi
        dir=$(dirname "$dir")
    done
    echo "${TMPDIR:-/tmp}/zub-wineprefix-$(id -u)-$arch$suffix"
}

export WINEPREFIX=${ZUB_WINEPREFIX:-$(find_prefix)}
export WINEARCH=$arch
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$(dirname "$WINEPREFIX")"
setup_lock=$WINEPREFIX.lock  # held while the prefix or the display is set up
users_lock=$WINEPREFIX.users # held shared by every running program
display_file=$WINEPREFIX.display

make_prefix() {
    wine wineboot --init
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f
    wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi" /f
    wineserver --wait
}

display_alive() {
    local number pid
    [ -f "$display_file" ] || return 1
    read -r number pid <"$display_file"
    kill -0 "$pid" 2>/dev/null && echo ":$number"
}

start_display() {
    local fifo number
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 8>&- 9>&- &
    local pid=$!
    read -r number <"$fifo"
    rm -f "$fifo"
    echo "$number $pid" >"$display_file"
    # The watcher stops the display after the last program and its session.
    setsid bash -c '
        exec 8>"$1"
        while :; do
            wineserver --wait
            if flock -x -n 8; then
                wineserver --wait
                kill "$2"
                rm -f "$3"
                exit 0
            fi
            sleep 1
        done' watcher "$users_lock" "$pid" "$display_file" </dev/null >/dev/null 2>&1 8>&- 9>&- &
    echo ":$number"
}

exec 8>"$users_lock" 9>"$setup_lock"
flock 9
[ -f "$WINEPREFIX/system.reg" ] || make_prefix >/dev/null 2>&1 </dev/null
[ "$1" != --prepare ] || exit 0
flock -s 8
if [ -z "${DISPLAY:-}" ]; then
    DISPLAY=$(display_alive || start_display)
    export DISPLAY
fi
# A session that outlives each program a little, so that a run of tests
# shares one session instead of starting a new one per program.
wineserver -p3 </dev/null >/dev/null 2>&1 8>&- 9>&- || true
flock -u 9
exec 9>&-

# Windows programs end their lines with CR LF; tests and test discovery read
# plain lines. The session's own processes (desktop, services) inherit the
# standard error of the program that started them and keep it open until the
# session ends, so the program's standard error goes through a file, which
# nobody waits on.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
status=0
wine "$@" 2>"$errors" | tr -d '\r' || status=$?
# Now and then Wine fails to start a program at all ("ShellExecuteEx
# failed"), before any of it ran: it is started once more.
if [ "$status" -ne 0 ] && grep -q "ShellExecuteEx failed" "$errors"; then
    status=0
    wine "$@" 2>"$errors" | tr -d '\r' || status=$?
fi
tr -d '\r' <"$errors" >&2
exit "$status"

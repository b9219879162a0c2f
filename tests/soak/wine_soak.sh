#!/bin/bash
# The soak of quillmere.exe under 64-bit Wine, on an Xvfb and in a Wine
# prefix of its own, set up as tools/test-windows.sh sets them up for the
# tests: Wine's own fonts, Wine drawing the frames, and Notepad keeping
# Wine's desktop open (and standing among the windows the pointer passes).
#
# Usage: tests/soak/wine_soak.sh WIN64_DIR MINUTES [SEED]
set -euo pipefail
win64_dir=$1
minutes=$2
seed=${3:-}

# The first of the given programs that exists.
first_program() {
    local program
    for program in "$@"; do
        if command -v "$program" >/dev/null; then
            command -v "$program"
            return
        fi
    done
    echo "none of $* is installed" >&2
    return 1
}

scratch=$(mktemp -d)
xvfb_pid=""
wineserver=""
cleanup() {
    if [ -n "$wineserver" ]; then
        "$wineserver" -k >/dev/null 2>&1 || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" \
    2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        cat "$scratch/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$scratch/display")"

wine=$(first_program /usr/lib/wine/wine64 wine64 wine)
wineserver=$(first_program /usr/lib/wine/wineserver64 wineserver)
export WINEPREFIX="$scratch/wine" WINEARCH=win64 WINEDEBUG=-all WINELOADER="$wine" \
    WINESERVER="$wineserver"
mkdir "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1
"$wine" wineboot --init </dev/null >"$scratch/wineboot.log" 2>&1
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null \
    >>"$scratch/wineboot.log" 2>&1
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
"$wine" notepad </dev/null >/dev/null 2>&1 &
for _ in $(seq 300); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Untitled - Notepad"' && break
    sleep 0.1
done

"$wine" "$win64_dir/tests/soak/quillmere_win32_soak.exe" "$PWD/$win64_dir/app/quillmere.exe" \
    "$minutes" $seed </dev/null

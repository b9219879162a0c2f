#!/bin/sh
# Takes the README's screenshot: quillmere beside two other windows on a
# 1024x768 Xvfb with openbox, the pointer resting on one of them.
# Usage: tests/app/screenshot.sh BUILD_DIR OUTPUT.png
set -eu

build=${1:-build}
output=${2:-docs/screenshot.png}
work=$(mktemp -d)
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null &
pids="$! $pids"
exec 5>&-
while [ ! -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

openbox --sm-disable >/dev/null 2>&1 &
pids="$! $pids"
sleep 1
xsetroot -solid '#3a6ea5'

xmessage -geometry +40+60 -title "Print" -buttons "&Print:0,Cancel:1" \
    "Print the document on the default printer?" &
pids="$! $pids"
xmessage -geometry 360x120+560+470 -title "Notes" -buttons "OK:0" \
    "Meeting at ten. Bring the drawings for the new dialogs." &
pids="$! $pids"
"$build/app/quillmere" 2>/dev/null &
pids="$! $pids"
sleep 2

# Rest the pointer on the Notes window's button, then let a tick pass.
xdotool search --sync --name '^Notes$' >/dev/null
eval "$(xdotool search --name '^Notes$' getwindowgeometry --shell)"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 20))
sleep 1

mkdir -p "$(dirname "$output")"
import -window root "$output"
echo "$output"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the software centre's screenshot: the player playing the test card,
# on a private X server and in a private HOME, so nothing of the user's shows.
# Usage: make-screenshot.sh OUTPUT.png [PROGRAM]   (PROGRAM defaults to build/zendrel)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
output=$1
program=${2:-$root/build/zendrel}
media="$root/samples/testcard.mov"
caption="testcard.mov - Zendrel"

if [ -z "${ZENDREL_SCREENSHOT_SERVER:-}" ]; then
    export ZENDREL_SCREENSHOT_SERVER=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

world=$(mktemp -d)
player=""
cleanup() {
    if [ -n "$player" ]; then
        kill "$player" 2>/dev/null || true
        wait "$player" 2>/dev/null || true
    fi
    rm -rf "$world"
}
trap cleanup EXIT
mkdir -p "$world/home" "$world/config" "$world/data" "$world/mpv" "$world/runtime"
chmod 700 "$world/runtime"
echo "ao=null" >"$world/mpv/mpv.conf" # a build machine may have no sound
settings="$world/config/Orvanta Software.conf"

env -u WAYLAND_DISPLAY HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" \
    XDG_RUNTIME_DIR="$world/runtime" MPV_HOME="$world/mpv" QT_QPA_PLATFORM=xcb "$program" "$media" \
    </dev/null >/dev/null 2>&1 &
player=$!

# The stored caption names the medium once it plays; the picture follows within a frame or two.
for _ in $(seq 200); do
    grep -qF "$caption" "$settings" 2>/dev/null && break
    kill -0 "$player" 2>/dev/null || { echo "make-screenshot: the player ended early" >&2; exit 1; }
    sleep 0.1
done
grep -qF "$caption" "$settings" || { echo "make-screenshot: the player did not play $media" >&2; exit 1; }
sleep 1

geometry=$(xwininfo -name "$caption")
value() { awk -F: -v key="$1" '$1 ~ key {gsub(/ /, "", $2); print $2}' <<<"$geometry"; }
x=$(value "Absolute upper-left X")
y=$(value "Absolute upper-left Y")
width=$(value "Width")
height=$(value "Height")
mkdir -p "$(dirname "$output")"
ffmpeg -v error -y -f x11grab -video_size "${width}x${height}" -i "$DISPLAY+$x,$y" -frames:v 1 "$output"
echo "$output (${width}x${height})"

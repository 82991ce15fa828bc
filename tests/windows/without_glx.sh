#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an X server of its own that offers no GLX, so that Wine
# has no OpenGL. The server picks a free display and says which (-displayfd):
# a number guessed from lock files may be another server's.
# Usage: sh without_glx.sh command [arguments...]
fifo=$(mktemp -u "${TMPDIR:-/tmp}/zendrel-noglx.XXXXXX")
mkfifo "$fifo" || exit 1
Xvfb -displayfd 3 -extension GLX -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$fifo"' EXIT
read -r display <"$fifo" || { echo "without_glx: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$display "$@"

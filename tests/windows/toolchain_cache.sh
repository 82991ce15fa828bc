#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A complete toolchain cache is only read: the script run against a read-only
# copy of its stamp ends well and leaves the folder exactly as it was.
# Usage: toolchain_cache.sh SOURCE_DIR
set -eu
root=$1
real=${ZENDREL_WIN_CACHE:-$HOME/.cache/zendrel-win}
cache=$(mktemp -d "${TMPDIR:-/tmp}/zendrel-cache.XXXXXX")
trap 'chmod -R u+w "$cache"; rm -rf "$cache"' EXIT
cp "$real/stamp" "$cache/stamp"
chmod a-w "$cache/stamp" "$cache"
before=$(ls -lAR --time-style=full-iso "$cache")
if ! ZENDREL_WIN_CACHE=$cache "$root/scripts/windows-toolchain" -j1 >"$cache.out" 2>&1; then
    cat "$cache.out"
    rm -f "$cache.out"
    echo "toolchain_cache: the run on a complete read-only cache failed" >&2
    exit 1
fi
rm -f "$cache.out"
after=$(ls -lAR --time-style=full-iso "$cache")
if [ "$before" != "$after" ]; then
    printf 'before:\n%s\nafter:\n%s\n' "$before" "$after" >&2
    echo "toolchain_cache: the run wrote into the cache" >&2
    exit 1
fi
echo "toolchain_cache: nothing written"

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows zip ships what runs and the terms of what it ships: no library
# nothing imports, no D-Bus, no debug information, a licence for each library.
# Usage: package_contents.sh PACKAGE.zip
set -eu
zip=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zendrel-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
root=$(find "$work" -mindepth 1 -maxdepth 1 -type d)
status=0
fail() {
    echo "package_contents: $*" >&2
    status=1
}
for dll in Qt6DBus.dll Qt6Concurrent.dll Qt6Xml.dll Qt6Test.dll avdevice-59.dll libharfbuzz-subset-0.dll; do
    [ ! -e "$root/$dll" ] || fail "$dll ships, but the program does not use it"
done
for binary in $(find "$root" -iname '*.dll' -o -iname '*.exe'); do
    if x86_64-w64-mingw32-objdump -h "$binary" | grep -q '\.debug_'; then
        fail "$(basename "$binary") keeps its debug information"
    fi
done
sources="$root/licences/SOURCES.txt"
[ -f "$sources" ] || fail "no licences/SOURCES.txt"
for library in qtbase ffmpeg mpv libass freetype harfbuzz fribidi zlib gcc-runtime winpthreads; do
    [ -n "$(find "$root/licences/$library" -type f 2>/dev/null)" ] || fail "no licence of $library"
    grep -q "^$library\$" "$sources" || fail "SOURCES.txt does not name $library"
done
[ -f "$root/LICENSE" ] || fail "no LICENSE"
for lang in de fr; do
    [ -f "$root/translations/qtbase_$lang.qm" ] || fail "no translations/qtbase_$lang.qm: Qt's dialogs would stay English"
done
[ $status = 0 ] && echo "package_contents: $(find "$root" -type f | wc -l) files checked"
exit $status

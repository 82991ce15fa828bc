# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run and scripts/test: install what is missing, then build.
set -euo pipefail

ZENDREL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

as_root() {
    if [ "$(id -u)" = 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "zendrel: need root to install packages: $*" >&2
        return 1
    fi
}

# missing_packages FILE...: prints the Debian packages named in the files that are not installed yet.
missing_packages() {
    local pkg
    for pkg in $(grep -hv '^\s*#' "$@" | awk 'NF {print $1}'); do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed"; then
            echo "$pkg"
        fi
    done
}

# install_packages FILE...: installs the Debian packages named in the files that are not installed yet.
install_packages() {
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "zendrel: installing" $missing >&2
    as_root apt-get update -qq
    # shellcheck disable=SC2086 # one package a word
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# build DIR [--preset NAME] [cmake options...]: configures DIR (once) from the preset
# of CMakePresets.json (default "normal"), then builds it.
build() {
    local dir=$1 preset=normal
    shift
    if [ "${1:-}" = --preset ]; then
        preset=$2
        shift 2
    fi
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$ZENDREL_ROOT" --preset "$preset" -B "$dir" \
            ${ZENDREL_BUILD_TYPE:+"-DCMAKE_BUILD_TYPE=$ZENDREL_BUILD_TYPE"} "$@" >/dev/null
    fi
    cmake --build "$dir" --parallel "${ZENDREL_JOBS:-$(nproc)}"
}

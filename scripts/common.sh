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

# install_packages FILE...: installs the Debian packages named in the files that are not installed yet.
install_packages() {
    local wanted missing=()
    wanted=$(grep -hv '^\s*#' "$@" | awk 'NF {print $1}')
    for pkg in $wanted; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "zendrel: installing ${missing[*]}" >&2
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build DIR [cmake options...]: configures (once) and builds into DIR.
build() {
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$ZENDREL_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${ZENDREL_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
    fi
    cmake --build "$dir" --parallel "$(nproc)"
}

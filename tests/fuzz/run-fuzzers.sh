#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang in their own folder and runs each of
# them for the given time, all at once; reports executions and findings.
# Usage: tests/fuzz/run-fuzzers.sh SECONDS [target...]
# The working corpora grow in tests/fuzz/corpus-run/ (not committed); a finding
# is kept as <build>/fuzz-findings/<target>-crash-... and fails the run.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

seconds=${1:?usage: run-fuzzers.sh SECONDS [target...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_playlist fuzz_settings fuzz_handoff fuzz_mimeapps fuzz_desktopentry)

fuzz=$ZENDREL_ROOT/tests/fuzz
dir=${ZENDREL_FUZZ_BUILD:-$ZENDREL_ROOT/build-fuzz}
install_packages "$ZENDREL_ROOT/scripts/packages.txt" "$fuzz/packages.txt"
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ZENDREL_ROOT" --preset fuzz -B "$dir" >/dev/null # clang, ZENDREL_FUZZ, no tests
fi
cmake --build "$dir" --target "${targets[@]}"

findings=$dir/fuzz-findings
logs=$dir/fuzz-logs
mkdir -p "$findings" "$logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
for target in "${targets[@]}"; do
    mkdir -p "$fuzz/corpus-run/$target"
    rm -f "$findings/$target"-*
    "$dir/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "$fuzz/corpus-run/$target" "$fuzz/seeds/$target" \
        >"$logs/$target.log" 2>&1 &
done
wait || true

stat() { grep -m1 "^stat::$2:" "$logs/$1.log" | awk '{print $2}'; }
failed=0
printf '%-20s %14s %12s %8s %s\n' target executions 'exec/s' corpus findings
for target in "${targets[@]}"; do
    found=$(find "$findings" -name "$target-*" | wc -l)
    units=$(stat "$target" number_of_executed_units)
    corpus=$(find "$fuzz/corpus-run/$target" -type f | wc -l)
    printf '%-20s %14s %12s %8s %s\n' "$target" "${units:-?}" "$(stat "$target" average_exec_per_sec)" "$corpus" "$found"
    if [ "$found" -gt 0 ] || [ -z "$units" ]; then
        failed=1
        echo "  $target: see $logs/$target.log" >&2
        find "$findings" -name "$target-*" -printf '  %p\n' >&2
    fi
done
exit $failed

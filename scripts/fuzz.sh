#!/bin/sh
# Builds the fuzz preset and runs both fuzz targets side by side, each for a
# bounded time (first argument, seconds; 60 by default), from the seed corpus
# in fuzz/corpus. New inputs go to build/fuzz/work/, the seeds stay as they
# are. A crash, a leak, a hang of over 10 s or an allocation over 256 MB fails
# the run; the input that caused it is kept in build/fuzz/crashes/<target>/.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"
out=build/fuzz
pids=""
for target in interface detect_circle; do
    rm -rf "$out/crashes/$target"
    mkdir -p "$out/work/$target" "$out/crashes/$target"
    # One engine thread: the worker pool's hand-offs under the sanitizers
    # cost several times the work and would starve the runs.
    ZUBFISHEYE_THREADS=1 "$out/bin/zub_fuzz_$target" -max_total_time="$seconds" -max_len=2048 -len_control=20 -timeout=10 -rss_limit_mb=2048 \
        -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$out/crashes/$target/" \
        "$out/work/$target" "fuzz/corpus/$target" >"$out/$target.log" 2>&1 &
    pids="$pids $!:$target"
done
status=0
for entry in $pids; do
    target=${entry#*:}
    if wait "${entry%%:*}"; then
        echo "fuzz $target: $(grep -m1 '^Done' "$out/$target.log" || echo done)"
    else
        status=1
        echo "fuzz $target FAILED; the log is $out/$target.log, the input:"
        ls -1 "$out/crashes/$target/"* 2>/dev/null || true
        grep -v NEW_FUNC "$out/$target.log" | grep -A40 -m1 -E 'ERROR|runtime error|deadly|out-of-memory|Timeout' || true
    fi
done
exit $status

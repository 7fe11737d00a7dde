#!/bin/sh
# A level of many floating items, played by the autopilot headless: frames per second and
# ms a frame, the ms a frame once loaded (the run less its slowest frame), the slowest frame
# (the level's load), the quit and the peak memory, for each
# item count (scripts/make_bench_level.py fills level 1's northern canal, so most of the
# items are out of the camera's view at the start).
#
#   bench/big_level.sh [BUILD_DIR] [FRAMES] [COUNT...]   e.g. bench/big_level.sh build/rel 3000 10000 50000 100000
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$root/build/rel}"
frames="${2:-3000}"
[ $# -ge 2 ] && shift 2 || shift $#
[ $# -gt 0 ] || set -- 10000 50000 100000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for count in "$@"; do
    python3 "$root/scripts/make_bench_level.py" "$work/assets" "$count" >/dev/null
    rm -rf "$work/data"
    status=0
    /usr/bin/time -f "peak %M KiB" -o "$work/time" "$build/app/canalsweep" --headless --autoplay \
        --frames "$frames" --stats --assets "$work/assets" --data-dir "$work/data" \
        >"$work/out" 2>"$work/err" || status=$?
    run=$(sed -n 's/^stats: run of \([0-9]*\) frames in \([0-9.]*\) s: \([0-9]*\) frames\/s, \([0-9.]*\) ms\/frame.*/\1 frames in \2 s, \3 frames\/s, \4 ms\/frame/p' "$work/out")
    slow=$(sed -n 's/^stats: slowest frame \(.*\)/slowest \1/p' "$work/out")
    quit=$(sed -n 's/^stats: quit in \(.*\)/quit \1/p' "$work/out")
    # The load is one frame: the others are what playing the level costs.
    loaded=$(awk -v run="$(sed -n 's/^stats: run of \([0-9]*\) frames in \([0-9.]*\) s.*/\1 \2/p' "$work/out")" \
        -v slow="$(sed -n 's/^stats: slowest frame \([0-9.]*\) ms.*/\1/p' "$work/out")" \
        'BEGIN { split(run, r, " "); if (r[1] > 1 && slow != "") printf "%.4f ms/frame once loaded", (r[2] * 1000 - slow) / (r[1] - 1) }')
    echo "$count items: $run; $loaded; $slow; $quit; $(cat "$work/time") (exit $status)"
    # A level that did not load whole measures something else: say so.
    grep -m1 '^\[error\]' "$work/err" | sed "s|$work/||; s/^/    /" || true
done

#!/bin/sh
# Headless autopilot frames/s over levels 1 to LEVEL: RUNS runs of each game binary, taken in
# turn so that both see the same load on the machine; prints each run and the best of each.
#
#   bench/autopilot_fps.sh [RUNS] [LEVEL] BINARY...   e.g. bench/autopilot_fps.sh 5 12 build/rel/app/canalsweep
set -eu
runs="${1:-5}"
level="${2:-12}"
shift 2 || true
[ "$#" -gt 0 ] || set -- "$(cd "$(dirname "$0")/.." && pwd)/build/rel/app/canalsweep"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
    n=0
    for exe in "$@"; do
        rm -rf "$data/d"
        fps=$("$exe" --headless --autoplay --until-level "$level" --stats --data-dir "$data/d" 2>&1 |
              sed -n 's/^stats: run of .* s: \([0-9]*\) frames\/s.*/\1/p')
        echo "$exe: ${fps:-failed} frames/s"
        echo "${fps:-0}" >>"$data/fps$n"
        n=$((n + 1))
    done
    i=$((i + 1))
done
n=0
for exe in "$@"; do
    echo "best $exe: $(sort -n "$data/fps$n" | tail -1) frames/s"
    n=$((n + 1))
done

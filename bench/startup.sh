#!/bin/sh
# Start-up of the windowed game: when the first frame and the first frame of the level scene
# are drawn, in seconds after launch (the program's own --stats figures), for RUNS launches
# under a virtual display when there is none.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]      e.g. bench/startup.sh build/rel 5
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$root/build/rel}"
runs="${2:-5}"
exe="$build/app/canalsweep"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
i=0
while [ "$i" -lt "$runs" ]; do
    rm -rf "$data/d"
    run "$exe" --stats --frames 90 --data-dir "$data/d" 2>/dev/null | grep '^start-up:' |
        sed -n 's/.*first frame \([0-9.]*\) s after launch/first \1/p;
                s/.*level scene \([0-9.]*\) s after launch/level \1/p;
                s/.*sound ready \([0-9.]*\) s after launch/sound \1/p' | tr '\n' ' '
    echo
    i=$((i + 1))
done

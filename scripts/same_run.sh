#!/usr/bin/env bash
# Plays the autopilot to a level with two builds of the game and proves they behave alike:
# the recorded frames, the scene dumps along the way and at quit, and the save file must match
# byte for byte.
#   scripts/same_run.sh OLD_BINARY NEW_BINARY [LEVEL]
set -euo pipefail
old=$1 new=$2 level=${3:-6}
frames=1000,5000,10000,20000
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for side in old new; do
  bin=${!side}
  "$bin" --headless --autoplay --until-level "$level" --data-dir "$out/$side-data" \
    --record "$out/$side.rec" --dump-scene "$out/$side.json" --dump-at "$frames" \
    >"$out/$side.log" 2>&1
  echo "$side: $(grep -h "reached level" "$out/$side.log" || echo "did not finish"); recording $(stat -c %s "$out/$side.rec") bytes," \
    "save.data $(stat -c %s "$out/$side-data/save.data") bytes"
done
cmp "$out/old.rec" "$out/new.rec" && echo "recordings identical"
cmp "$out/old.json" "$out/new.json" && echo "scene dumps at quit identical"
for f in ${frames//,/ }; do
  cmp "$out/old-$f.json" "$out/new-$f.json"
done
echo "scene dumps at frames $frames identical"
cmp "$out/old-data/save.data" "$out/new-data/save.data" && echo "save.data identical"

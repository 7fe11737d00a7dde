#!/usr/bin/env bash
# Plays the autopilot to a level with two builds of the game and proves they behave alike:
# the recorded frames, the scene dump at quit and the save file must match byte for byte.
#   scripts/same_run.sh OLD_BINARY NEW_BINARY [LEVEL]
set -euo pipefail
old=$1 new=$2 level=${3:-6}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for side in old new; do
  bin=${!side}
  "$bin" --headless --autoplay --until-level "$level" --data-dir "$out/$side-data" \
    --record "$out/$side.rec" --dump-scene "$out/$side.json" >"$out/$side.log" 2>&1
  echo "$side: $(grep -h "reached level" "$out/$side.log" || echo "did not finish"); recording $(stat -c %s "$out/$side.rec") bytes," \
    "save.data $(stat -c %s "$out/$side-data/save.data") bytes"
done
cmp "$out/old.rec" "$out/new.rec" && echo "recordings identical"
cmp "$out/old.json" "$out/new.json" && echo "scene dumps identical"
cmp "$out/old-data/save.data" "$out/new-data/save.data" && echo "save.data identical"

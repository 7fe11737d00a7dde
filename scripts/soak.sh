#!/usr/bin/env bash
# Soak test: a sanitizer build (ASan, UBSan, leak check at exit) of the game lets the autopilot
# play LEVELS levels headless from a fresh save, printing resident memory as each level starts.
# Exits with the game's status: 0 only if it reached the level, saved it and ended clean.
#   scripts/soak.sh 30
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-}"
if ! [[ "$levels" =~ ^[0-9]+$ ]] || [ "$levels" -lt 1 ]; then
  echo "usage: scripts/soak.sh LEVELS" >&2
  exit 2
fi
build=build/soak
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCS_SANITIZE=ON -DCS_BUILD_TESTS=OFF \
  -DCS_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target canalsweep -j2
data=$(mktemp -d /tmp/canalsweep-soak-XXXXXX)
log="$build/soak.log"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
"$build/app/canalsweep" save set "$data/save.data" privacyPolicyAccepted=true >/dev/null

start=$(date +%s)
# Generous: the longest level so far takes about 70,000 frames.
"$build/app/canalsweep" --headless --autoplay --until-level "$levels" \
  --frames $((levels * 200000)) --data-dir "$data" >"$log" 2>&1 &
pid=$!
rss() { awk -v k="$1:" '$1 == k {print int($2 / 1024)}' "/proc/$pid/status" 2>/dev/null || true; }
seen=""
peak=0
echo "level  seconds  resident MB  peak MB"
while kill -0 "$pid" 2>/dev/null; do
  hwm=$(rss VmHWM)
  [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
  level=$(grep -oE 'levelStart_[0-9]+' "$log" | tail -n 1 | sed 's/levelStart_0*//' || true)
  if [ -n "$level" ] && [ "$level" != "$seen" ]; then
    seen=$level
    printf '%5s  %7s  %11s  %7s\n' "$level" $(($(date +%s) - start)) "$(rss VmRSS)" "$hwm"
  fi
  sleep 1
done
set +e
wait "$pid"
status=$?
set -e
echo "game exit status $status after $(($(date +%s) - start)) s, peak resident ${peak} MB"
grep -E '^autopilot: ' "$log" || true
grep -E 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error|SUMMARY' "$log" | head -n 5 || true
echo "full log: $log; save folder: $data"
exit "$status"

#!/usr/bin/env bash
# Fuzzes the save-file reader for SECONDS with clang's libFuzzer, starting from the reference
# save files, then prints executions, coverage, peak memory and what was found.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz_save.sh SECONDS" >&2
  exit 2
fi
testdata="$PWD/tests/data"
build=build/fuzz
cmake -S . -B "$build" -DCS_BUILD_FUZZ=ON -DCS_BUILD_TESTS=OFF -DCS_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 \
  >/dev/null
cmake --build "$build" --target save_reader_fuzz -j2

corpus="$build/save_corpus"
artifacts="$build/save_artifacts"
log="$build/save_fuzz.log"
rm -rf "$artifacts"
mkdir -p "$corpus" "$artifacts"
cp "$testdata"/save/*.data "$corpus"/
# A small quarantine keeps the sanitizer's own memory from counting against the RSS limit,
# which is there to catch inputs that make the reader allocate too much.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=8:detect_leaks=1}"

set +e
"$build/fuzz/save_reader_fuzz" -max_total_time="$seconds" -rss_limit_mb=100 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1
status=$?
set -e

last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
stat() { grep -E "^stat::$1:" "$log" | awk '{print $2}' | tail -n 1; }
echo "last status line: ${last:-none}"
echo "executions:       $(stat number_of_executed_units)"
echo "coverage:         cov $(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")," \
  "ft $(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")"
echo "peak RSS:         $(stat peak_rss_mb) MB"
echo "corpus:           $(ls "$corpus" | wc -l) inputs"
found=$(ls "$artifacts" | wc -l)
echo "crashes/leaks/timeouts/OOMs found: $found (in $artifacts)"
grep -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$log" | head -n 5 || true
echo "full log: $log (fuzzer exit status $status)"
exit "$status"

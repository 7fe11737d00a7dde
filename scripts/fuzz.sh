#!/usr/bin/env bash
# Fuzzes the save-file reader and the content-file loader with clang's libFuzzer (ASan and
# UBSan on) for SECONDS each, one after the other, starting from the project's own files, and
# prints executions, coverage, peak memory and what was found. Name targets to run fewer:
#   scripts/fuzz.sh 600            # both
#   scripts/fuzz.sh 600 content    # only content_file_fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [save] [content]" >&2
  exit 2
fi
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(save content)
build=build/fuzz
cmake -S . -B "$build" -DCS_BUILD_FUZZ=ON -DCS_BUILD_TESTS=OFF -DCS_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 \
  >/dev/null
# A small quarantine keeps the sanitizer's own memory from counting against the RSS limit,
# which is there to catch inputs that make a reader allocate too much.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=8:detect_leaks=1}"

status=0
for t in "${targets[@]}"; do
  case "$t" in
    save)
      target=save_reader_fuzz
      seeds=(tests/data/save/*.data)
      # The save reader caps files at 4 MiB; more than this is a leak or a runaway.
      limits=(-rss_limit_mb=100)
      ;;
    content)
      target=content_file_fuzz
      mapfile -t seeds < <(find assets/scenes assets/resources -name '*.json')
      # One load may build 250,000 objects; that much under ASan stays below this.
      limits=(-rss_limit_mb=4096 -timeout=30)
      ;;
    *)
      echo "fuzz.sh: unknown target \"$t\" (save or content)" >&2
      exit 2
      ;;
  esac
  cmake --build "$build" --target "$target" -j2
  corpus="$build/${t}_corpus"
  artifacts="$build/${t}_artifacts"
  log="$build/${t}_fuzz.log"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  cp "${seeds[@]}" "$corpus"/
  set +e
  "$build/fuzz/$target" -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1
  run=$?
  set -e
  [ $run -ne 0 ] && status=$run
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  stat() { grep -E "^stat::$1:" "$log" | awk '{print $2}' | tail -n 1; }
  echo "== $target"
  echo "last status line: ${last:-none}"
  echo "executions:       $(stat number_of_executed_units)"
  echo "coverage:         cov $(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")," \
    "ft $(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")"
  echo "peak RSS:         $(stat peak_rss_mb) MB"
  echo "corpus:           $(ls "$corpus" | wc -l) inputs"
  echo "crashes/leaks/timeouts/OOMs found: $(ls "$artifacts" | wc -l) (in $artifacts)"
  grep -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$log" | head -n 5 || true
  echo "full log: $log (fuzzer exit status $run)"
done
exit "$status"

#!/usr/bin/env bash
# Builds with the sanitizers on and runs every test; window tests run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCS_SANITIZE=ON -DCS_BUILD_BENCH=ON >/dev/null
cmake --build build/test -j "$(nproc)"
cd build/test
# Driver libraries keep allocations until exit; everything of ours is still checked.
export LSAN_OPTIONS="suppressions=$PWD/../../tests/lsan.supp:print_suppressions=0"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)"

#!/usr/bin/env bash
# Builds the game in Release and plays it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCS_BUILD_TESTS=OFF -DCS_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target canalsweep -j "$(nproc)"
exec build/release/app/canalsweep "$@"

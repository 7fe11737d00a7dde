#!/usr/bin/env bash
# Builds with the sanitizers on and runs every test; window tests run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# Include order as .clang-format commits it (only the include lines are compared).
python3 scripts/check_includes.py
# Includes run down the layers and the game's floors (docs/design.md).
python3 scripts/check_floors.py
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCS_SANITIZE=ON -DCS_BUILD_BENCH=ON >/dev/null
cmake --build build/test -j "$(nproc)"
# The browser test needs the web build (scripts/web.sh) and Chromium; a fresh clone has
# neither and skips it.
if [ -f build/web/canalsweep.wasm ] && command -v chromium >/dev/null; then
  node tests/web/browser_test.mjs build/web build/web-test
else
  echo "web: browser test skipped (build/web/ is made by scripts/web.sh)"
fi
cd build/test
# Tests that open a window load the GL driver, which keeps allocations until exit and is
# unloaded before the leak check can name it; those run without the leak check, everything
# else with it.
window_tests='Screenshot|RenderSystemTest|WindowRunTest|WindowPollTest'
export LSAN_OPTIONS="suppressions=$PWD/../../tests/lsan.supp:print_suppressions=0"
ctest --output-on-failure -j "$(nproc)" -E "$window_tests"
ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure -j "$(nproc)" -R "$window_tests"

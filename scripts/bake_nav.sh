#!/bin/sh
# Bakes the navigation mesh of every level template into assets/navmesh/ (run it after changing
# a level's canal or adding a level; content check tells when a baked mesh is out of date).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${CS_BUILD_DIR:-$root/build/test}"
cmake --build "$build" -j6 --target canalsweep >/dev/null
"$build/app/canalsweep" content bake --assets "$root/assets"

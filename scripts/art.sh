#!/usr/bin/env bash
# Rebuilds every model in assets/models/ from its script in art/ with Debian's Blender,
# headless. Only this script needs Blender; the game and its tests read the committed .glb files.
#   scripts/art.sh            every model
#   scripts/art.sh trucks     one family (art/trucks.py -> assets/models/trucks.glb)
set -euo pipefail
cd "$(dirname "$0")/.."
need=()
command -v blender >/dev/null || need+=(blender)
# Blender's glTF exporter needs numpy in the system Python Blender runs.
dpkg -s python3-numpy >/dev/null 2>&1 || need+=(python3-numpy)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y "${need[@]}"
  else
    echo "art: missing ${need[*]}; install with: sudo apt-get install -y ${need[*]}" >&2
    exit 1
  fi
fi
mkdir -p assets/models
if [ $# -gt 0 ]; then families=("$@"); else
  families=()
  for f in art/*.py; do families+=("$(basename "$f" .py)"); done
fi
for name in "${families[@]}"; do
  script="art/$name.py"
  [ -f "$script" ] || { echo "art: no script $script" >&2; exit 1; }
  out="assets/models/$name.glb"
  log=$(mktemp)
  if ! blender -b --factory-startup --python-exit-code 1 --python "$script" -- "$out" >"$log" 2>&1; then
    cat "$log" >&2; rm -f "$log"; echo "art: $script failed" >&2; exit 1
  fi
  rm -f "$log"
  echo "art: $out ($(stat -c %s "$out") bytes)"
done
# A model with no script would be one nobody can rebuild.
for glb in assets/models/*.glb; do
  [ -f "art/$(basename "$glb" .glb).py" ] || { echo "art: $glb has no script in art/" >&2; exit 1; }
done

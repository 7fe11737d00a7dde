#!/usr/bin/env bash
# Contact sheet of every level template: draws each one with `canalsweep content map` and tiles
# them into docs/levels.png (matplotlib, Debian's python3-matplotlib).
#   scripts/level_sheet.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/levels.png}
build="${CS_BUILD_DIR:-build/test}"
py=/usr/bin/python3
[ -x "$py" ] || py=python3
"$py" -c 'import matplotlib' 2>/dev/null || {
  echo "level_sheet.sh needs matplotlib: sudo apt-get install -y python3-matplotlib" >&2
  exit 1
}
cmake --build "$build" -j4 --target canalsweep >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
count=$(ls assets/resources/Levels/Level\ *.json | wc -l)
for n in $(seq 1 "$count"); do
  "$build/app/canalsweep" content map "$n" --out "$tmp/$n.png" >/dev/null
done
mkdir -p "$(dirname "$out")"
"$py" - "$tmp" "$count" "$out" <<'PY'
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.image as mpimg
import matplotlib.pyplot as plt

folder, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
cols = 5
rows = (count + cols - 1) // cols
fig, axes = plt.subplots(rows, cols, figsize=(cols * 6, rows * 4.6))
for i, ax in enumerate(axes.flat):
    ax.axis("off")
    if i < count:
        ax.imshow(mpimg.imread(f"{folder}/{i + 1}.png"), interpolation="antialiased")
fig.tight_layout(pad=0.4)
fig.savefig(out, dpi=72)
print(f"{out}: {count} levels")
PY

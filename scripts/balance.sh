#!/usr/bin/env bash
# Balance report: the autopilot plays every level from a fresh save, then the looped levels once
# more, and the figures of each level go to a CSV and a plot.
#   scripts/balance.sh [OUT_DIR]        (default build/balance-report)
# OUT_DIR/levels.csv: one line per level played (see README, "Balance report");
# OUT_DIR/balance.png: game seconds per level, coins earned and upgrades bought.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/balance-report}
mkdir -p "$out"

# Debian's matplotlib belongs to the system python.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
if ! "$py" -c 'import matplotlib' 2>/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends python3-matplotlib >/dev/null
  else
    echo "balance.sh plots with matplotlib: sudo apt-get install -y python3-matplotlib" >&2
    exit 1
  fi
fi

scripts/deps.sh
cmake -S . -B build/balance -DCMAKE_BUILD_TYPE=Release >/dev/null
# The compiler's warnings go to a log; only a failed build shows it.
if ! cmake --build build/balance -j "$(nproc)" --target canalsweep >"$out/build.log" 2>&1; then
  tail -40 "$out/build.log" >&2
  exit 1
fi

# Levels 1 to levelCount, then the loop over the templates that are not tutorials.
until=$("$py" - <<'PY'
import json
scene = json.load(open("assets/scenes/level.json"))
def find(node):
    for c in node.get("components", []):
        if c.get("type") == "LevelSpawnManager":
            return c
    for child in node.get("children", []):
        hit = find(child)
        if hit:
            return hit
for root in scene.get("objects", scene.get("children", [])):
    s = find(root)
    if s:
        count = s.get("levelCount", 1)
        print(count + count - len(set(s.get("tutorialLevels", []))))
        break
PY
)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo "balance: playing to saved level $until"
status=0
build/balance/app/canalsweep --headless --autoplay --until-level "$until" --data-dir "$data" \
  --level-log "$out/levels.csv" --log-level warning | tail -1 || status=$?

"$py" - "$out" <<'PY'
import csv, sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt

out = sys.argv[1]
rows = list(csv.DictReader(open(f"{out}/levels.csv")))
if not rows:
    sys.exit("balance: no level was played")
first = [r for r in rows if int(r["loop"]) == 0]
later = [r for r in rows if int(r["loop"]) > 0]
fig, (ax, ax2) = plt.subplots(2, 1, figsize=(11, 8), sharex=True, height_ratios=[3, 2])
for part, colour, label in ((first, "#1e88e5", "first pass"), (later, "#fb8c00", "looped")):
    if not part:
        continue
    t = [int(r["template"]) for r in part]
    ax.plot(t, [float(r["game_seconds"]) for r in part], "o-", color=colour, label=label)
    ax2.bar([x + (0.2 if part is later else -0.2) for x in t], [int(r["coins_earned"]) for r in part],
            width=0.4, color=colour, label=f"coins earned, {label}")
lost = [r for r in rows if r["won"] != "1"]
for r in lost:
    ax.annotate("not won", (int(r["template"]), float(r["game_seconds"])), color="red")
ax.set_ylabel("game seconds in play")
ax.set_title("Level times of one autopilot run from a fresh save")
ax.grid(alpha=0.3)
ax.legend()
ax2.set_ylabel("coins")
ax2.set_xlabel("level template")
ax2.grid(alpha=0.3)
ax2.legend()
ax3 = ax2.twinx()
ax3.plot([int(r["template"]) for r in first], [int(r["upgrades"]) for r in first], "k.--",
         label="upgrades bought (first pass)")
ax3.set_ylabel("upgrades")
ax3.legend(loc="upper right")
fig.tight_layout()
fig.savefig(f"{out}/balance.png", dpi=90)
won = sum(r["won"] == "1" for r in rows)
print(f"balance: {won} of {len(rows)} levels won; {out}/levels.csv, {out}/balance.png")
PY
exit $status

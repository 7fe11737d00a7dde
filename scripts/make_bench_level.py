#!/usr/bin/env python3
"""Writes a copy of the content folder whose level 1 floats COUNT plastic items, for the
program-level benchmark (`canalsweep --headless --autoplay --stats --assets OUT`).

    python3 scripts/make_bench_level.py OUT [COUNT] [--assets SRC]

The items are copies of the level's first plastic item, in a grid filling the northern canal,
and every one is listed in the level's trash registry.
"""
import argparse
import copy
import json
import math
import os
import shutil

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# The canal reach north of the start basin in level 1 (x and z of the water, inside the banks).
REACH = (-11.0, 16.0, 11.0, 148.0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("count", type=int, nargs="?", default=10000)
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    a = ap.parse_args()
    if a.count < 1:
        raise SystemExit("count must be at least 1")
    if os.path.exists(a.out):
        shutil.rmtree(a.out)
    shutil.copytree(a.assets, a.out)
    path = os.path.join(a.out, "resources", "Levels", "Level 1.json")
    with open(path) as f:
        level = json.load(f)
    plastic = next(c for c in level["children"] if c["name"] == "Plastic")
    sample = next(c for c in plastic["children"] if "children" not in c)
    x0, z0, x1, z1 = REACH
    cols = max(1, round(math.sqrt(a.count * (x1 - x0) / (z1 - z0))))
    rows = math.ceil(a.count / cols)
    y = sample.get("position", [0, 0.2, 0])[1]
    items = []
    for i in range(a.count):
        item = copy.deepcopy(sample)
        item["name"] = "Plastic%d" % i
        cx, cz = i % cols, i // cols
        item["position"] = [x0 + (x1 - x0) * (cx + 0.5) / cols, y,
                            z0 + (z1 - z0) * (cz + 0.5) / rows]
        items.append(item)
    plastic["children"] = items
    settings = next(c for c in level["components"] if c["type"] == "LevelSettings")
    settings["trashes"] = [t for t in settings["trashes"] if not t.startswith("Plastic/")]
    settings["trashes"] = ["Plastic/" + o["name"] for o in items] + settings["trashes"]
    with open(path, "w") as f:
        json.dump(level, f)


if __name__ == "__main__":
    main()

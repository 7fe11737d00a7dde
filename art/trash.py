"""Floating trash: bottles, crates, tubs, barrels, scrap drums and plates, logs, a tyre, a
bag and the wreck's hull. Bodies are light so the content's colour tints each kind; the
sizes match the game's collision shapes."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import shapes as s  # noqa: E402

s.reset(77)

b = s.root("Bottle")  # upright, base at 0, 3.4 m tall, 1.8 m across
s.cylinder("Body", b, 0.9, 2.2, (0, 0, 1.1), "#f2f6f8", sides=16, bevel=0.15, shade=0.12)
s.cylinder("Shoulder", b, 0.9, 0.6, (0, 0, 2.5), "#f2f6f8", sides=16, radius2=0.38)
s.cylinder("Neck", b, 0.36, 0.35, (0, 0, 2.95), "#f2f6f8", sides=12)
s.cylinder("Cap", b, 0.42, 0.3, (0, 0, 3.25), "#ffffff", sides=12, bevel=0.05)
s.cylinder("Label", b, 0.92, 0.9, (0, 0, 1.2), "#ffffff", sides=16)

c = s.root("Crate")  # centred, 2.5 x 2.3 x 1.5
s.box("Base", c, (2.3, 2.1, 0.2), (0, 0, -0.62), "#e8e8e8", bevel=0.03)
for x in (-1.17, 1.17):
    for z in (-0.35, 0.05, 0.45):
        s.box("Slat", c, (0.12, 2.2, 0.32), (x, 0, z), "#f4f4f4", bevel=0.0)
for y in (-1.07, 1.07):
    for z in (-0.35, 0.05, 0.45):
        s.box("Slat", c, (2.4, 0.12, 0.32), (0, y, z), "#f4f4f4", bevel=0.0)
for x in (-1.15, 1.15):
    for y in (-1.05, 1.05):
        s.box("Corner", c, (0.22, 0.22, 1.5), (x, y, 0), "#d6d6d6", bevel=0.0)

t = s.root("Tub")  # base at 0, 2.3 across, 1.8 tall
s.cylinder("Body", t, 1.15, 1.6, (0, 0, 0.8), "#f4f4f4", sides=18, radius2=1.0, shade=0.1)
s.cylinder("Rim", t, 1.2, 0.2, (0, 0, 1.65), "#ffffff", sides=18, bevel=0.05)
s.torus("Handle", t, 0.35, 0.06, (0, 0, 1.85), "#dedede", rot=(math.pi / 2, 0, 0))

r = s.root("Barrel")  # base at 0, 1.6 across, 2 tall
s.cylinder("Lower", r, 0.72, 1.0, (0, 0, 0.5), "#f0f0f0", sides=16, radius2=0.8, shade=0.12)
s.cylinder("Upper", r, 0.8, 1.0, (0, 0, 1.5), "#f0f0f0", sides=16, radius2=0.72, shade=0.12)
for z in (0.25, 1.0, 1.75):
    s.cylinder("Hoop", r, 0.82 if z == 1.0 else 0.76, 0.12, (0, 0, z), "#6b6b6b", sides=16)
s.cylinder("Lid", r, 0.7, 0.04, (0, 0, 2.0), "#dadada", sides=16)

d = s.root("Scrap Drum")  # base at 0, 2 across, 0.8 tall: a crushed drum
s.cylinder("Drum", d, 1.0, 0.8, (0, 0, 0.4), "#f0f0f0", sides=9, bevel=0.06, shade=0.3)
s.box("Dent", d, (0.9, 0.5, 0.3), (0.3, 0.4, 0.8), "#c8c8c8", bevel=0.05, rot=(0.3, 0.2, 0.5))
s.cylinder("Rust", d, 0.5, 0.82, (-0.4, -0.2, 0.41), "#b07050", sides=7)

p = s.root("Scrap Plate")  # centred, 2.2 x 1.6 x 1.2: bent plates and a girder
s.box("Plate", p, (2.1, 1.5, 0.15), (0, 0, -0.4), "#f0f0f0", bevel=0.02, rot=(0.15, 0.1, 0))
s.box("Plate", p, (1.6, 1.2, 0.12), (0.2, 0.1, 0.0), "#dcdcdc", bevel=0.02, rot=(-0.35, 0.25, 0.3))
s.box("Girder", p, (2.0, 0.25, 0.35), (-0.1, -0.3, 0.35), "#b07050", bevel=0.02, rot=(0, 0.3, 0.6))

lg = s.root("Log")  # along x, centred, 4 m long, 1.1 across
s.cylinder("Bark", lg, 0.55, 3.9, (0, 0, 0), "#a0703f", rot=(0, math.pi / 2, 0), sides=10,
           bevel=0.05, shade=0.2)
s.cylinder("Cut", lg, 0.45, 4.0, (0, 0, 0), "#e2c08a", rot=(0, math.pi / 2, 0), sides=10)
s.cylinder("Branch", lg, 0.12, 0.6, (0.6, 0.35, 0.45), "#8a5f35", rot=(0.7, 0, 0), sides=6)

ty = s.root("Tyre")
s.torus("Tyre", ty, 0.6, 0.3, (0, 0, 0), "#2a2a2a")
s.cylinder("Rim", ty, 0.35, 0.3, (0, 0, 0), "#9a9a9a", sides=10)

bag = s.root("Bag")
s.sphere("Sack Body", bag, 0.8, (0, 0, 0.5), "#3a3a3a", scale=(1, 0.85, 0.7), shade=0.25)
s.cylinder("Knot", bag, 0.15, 0.35, (0, 0, 1.1), "#3a3a3a", sides=6)

w = s.root("Wreck Hull")  # keel at 0, 5 across, 2.2 deep, 11 long, bow at -y
s.hull("Hull", w, 11.0, 5.0, 2.2, "#6d5a4a", "#5a4a3c", "#8a4a2a")
random.seed(3)
for k in range(7):
    s.box("Rust", w, (0.08, random.uniform(0.6, 1.6), random.uniform(0.3, 0.8)),
          ((-2.52 if k % 2 else 2.52), random.uniform(-3, 4), random.uniform(0.9, 1.7)),
          "#9a4f2a", bevel=0.0)
s.box("Hole", w, (2.0, 3.0, 0.1), (0.3, 0.5, 2.22), "#2a2622", bevel=0.0)

s.export(s.out_path())

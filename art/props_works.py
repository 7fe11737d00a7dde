"""Works props: sheds with sawtooth roofs, chimneys, storage tanks, pipe runs and drums."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import shapes as s  # noqa: E402

s.reset(44)

r = s.root("Shed")
s.box("Walls", r, (10, 8, 5), (0, 0, 2.5), "#a0765a", bevel=0.08, shade=0.14)
for i in range(3):
    x = -3.3 + i * 3.3
    s.prism("Roof", r, 3.4, 8.4, 1.4, (x, 0, 5.0), "#6e6e73", shade=0.1)
    s.box("Skylight", r, (1.0, 8.0, 0.08), (x + 0.7, 0, 5.75), "#a7d3e8", bevel=0.0,
          rot=(0, 0.69, 0))
s.box("Door", r, (3.2, 0.12, 3.6), (0, -4.03, 1.8), "#3c5a78", bevel=0.03)
for x in (-3.6, 3.6):
    s.box("Window", r, (1.6, 0.1, 1.2), (x, -4.03, 3.2), "#a7d3e8", bevel=0.0)

r = s.root("Chimney")
s.box("Base", r, (3.0, 3.0, 2.0), (0, 0, 1.0), "#8a5040", bevel=0.06, shade=0.12)
s.cylinder("Stack", r, 1.0, 14.0, (0, 0, 9.0), "#a55a45", sides=14, radius2=0.7, shade=0.15)
for z in (12.0, 15.5):
    s.cylinder("Band", r, 0.85, 0.4, (0, 0, z), "#f2f2f2", sides=14)
s.cylinder("Top", r, 0.8, 0.5, (0, 0, 16.2), "#3c3c3c", sides=14)

r = s.root("Tank")
s.cylinder("Body", r, 3.0, 5.0, (0, 0, 2.5), "#d6d8d2", sides=20, shade=0.12)
s.cylinder("Dome", r, 3.0, 1.0, (0, 0, 5.5), "#c2c4be", sides=20, radius2=1.0)
s.cylinder("Stripe", r, 3.05, 0.5, (0, 0, 3.6), "#2e7d4f", sides=20)
s.box("Ladder", r, (0.5, 0.12, 5.6), (0, -3.05, 2.8), "#555555", bevel=0.0)

r = s.root("Pipes")
for i, (z, c) in enumerate([(1.0, "#b84a3a"), (1.7, "#c7a23a"), (2.4, "#5a7f9a")]):
    s.cylinder("Pipe", r, 0.22, 10.0, (0, 0.0, z), c, rot=(0, 1.5708, 0), sides=10)
for x in (-4.0, 0.0, 4.0):
    s.box("Stand", r, (0.3, 0.9, 2.8), (x, 0, 1.4), "#4a4a4a", bevel=0.02)

r = s.root("Drums")
for i, (x, y, c) in enumerate([(0, 0, "#2f6fb0"), (0.9, 0.1, "#c23b2f"), (0.4, 0.85, "#2f6fb0")]):
    s.cylinder("Drum", r, 0.42, 1.2, (x, y, 0.6), c, sides=12, shade=0.15)
    s.cylinder("Rim", r, 0.44, 0.08, (x, y, 1.15), "#8a8a8a", sides=12)

r = s.root("Fence")
for i in range(6):
    s.box("Post", r, (0.12, 0.12, 1.8), (-5 + i * 2.0, 0, 0.9), "#6d6d6d", bevel=0.0)
for z in (0.6, 1.5):
    s.box("Rail", r, (10.2, 0.06, 0.08), (0, 0, z), "#8d8d8d", bevel=0.0)

s.export(s.out_path())

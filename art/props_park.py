"""Park props: round and tall trees, bushes, reeds, lily pads, flower beds and a wooden jetty."""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import shapes as s  # noqa: E402

s.reset(22)

r = s.root("Tree Round")
s.cylinder("Trunk", r, 0.3, 3.4, (0, 0, 1.7), "#6e4b2e", sides=8, radius2=0.2)
# The crown's big ball is round; the small ones on it read as clumps even faceted.
for i, (x, y, z, rad) in enumerate([(0, 0, 4.6, 2.4), (1.1, 0.6, 5.4, 1.6), (-1.0, -0.4, 5.2, 1.7),
                                    (0.2, -0.9, 6.2, 1.3)]):
    s.sphere("Leaves", r, rad, (x, y, z), ["#3f8a35", "#4d9c3c", "#5aa844", "#367a2f"][i],
             subdivisions=2 if i == 0 else 1, shade=0.35)

r = s.root("Tree Tall")
s.cylinder("Trunk", r, 0.25, 2.0, (0, 0, 1.0), "#5e4027", sides=8)
for i, (z, rad, h) in enumerate([(2.8, 2.0, 3.0), (4.6, 1.5, 2.6), (6.2, 1.0, 2.2)]):
    s.cylinder("Needles", r, rad, h, (0, 0, z), ["#2f6f3a", "#357a40", "#3d8747"][i], sides=10,
               radius2=0.15, shade=0.3)

r = s.root("Tree Birch")
s.cylinder("Trunk", r, 0.18, 5.0, (0, 0, 2.5), "#e9e4da", sides=8, shade=0.25)
s.sphere("Leaves", r, 1.8, (0, 0, 5.6), "#8cc152", scale=(0.9, 0.9, 1.3), shade=0.35)

r = s.root("Bush")
for i in range(4):
    a = i * 1.7
    s.sphere("Leaves", r, 0.9 - 0.1 * i, (0.6 * (i % 2) - 0.3, 0.5 * (i // 2) - 0.25, 0.7),
             ["#4a9140", "#3d8236", "#58a04a", "#44893b"][i], scale=(1, 1, 0.8), subdivisions=1,
             shade=0.35)

r = s.root("Reeds")
random.seed(5)
for i in range(9):
    x, y = random.uniform(-0.8, 0.8), random.uniform(-0.8, 0.8)
    h = random.uniform(1.2, 2.0)
    s.cylinder("Stem", r, 0.05, h, (x, y, h / 2), "#7a9a3a", sides=5)
    if i % 3 == 0:
        s.cylinder("Head", r, 0.09, 0.35, (x, y, h), "#6b4a2a", sides=6)

r = s.root("Lily Pad")
s.cylinder("Pad", r, 0.8, 0.05, (0, 0, 0.0), "#3e8e3a", sides=12, shade=0.2)
s.cylinder("Pad", r, 0.5, 0.05, (1.1, 0.6, 0.0), "#4a9a40", sides=10)
s.sphere("Flower", r, 0.18, (0.1, 0.1, 0.12), "#f3a7c8", scale=(1, 1, 0.6))

r = s.root("Flower Bed")
s.box("Soil", r, (3.0, 1.6, 0.3), (0, 0, 0.15), "#6a4b35", bevel=0.08, segments=1)
random.seed(9)
for i in range(10):
    c = ["#e85d75", "#f7d04a", "#f2f2f2", "#b07ad9"][i % 4]
    s.sphere("Flower", r, 0.22, (random.uniform(-1.2, 1.2), random.uniform(-0.6, 0.6), 0.45), c,
             subdivisions=1)

r = s.root("Picnic Table")
s.box("Top", r, (1.8, 0.9, 0.08), (0, 0, 0.75), "#a87445", bevel=0.02, segments=1)
for y in (-0.7, 0.7):
    s.box("Seat", r, (1.8, 0.3, 0.06), (0, y, 0.45), "#a87445", bevel=0.02, segments=1)
for x in (-0.7, 0.7):
    s.box("Legs", r, (0.1, 1.7, 0.1), (x, 0, 0.4), "#7b5431", bevel=0.0, rot=(0.0, 0, 0))

s.export(s.out_path())

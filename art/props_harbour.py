"""Harbour props: a dock crane, shipping containers, bollards, a warehouse and stacked pallets."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import shapes as s  # noqa: E402

s.reset(33)

r = s.root("Crane")
for x in (-2.2, 2.2):
    for y in (-2.2, 2.2):
        s.box("Leg", r, (0.5, 0.5, 11), (x, y, 5.5), "#e3a21a", bevel=0.05, segments=1,
              shade=0.1)
s.box("Deck", r, (5.6, 5.6, 0.8), (0, 0, 11.2), "#e3a21a", bevel=0.06, segments=1)
s.box("Cabin", r, (2.4, 2.6, 2.0), (0, 1.0, 12.6), "#f2f2ee", bevel=0.08)
s.box("Glass", r, (2.0, 0.1, 0.9), (0, -0.32, 12.9), "#3f5f7a", bevel=0.0)
s.box("Jib", r, (1.0, 14.0, 1.0), (0, -6.0, 13.2), "#e3a21a", bevel=0.05, segments=1)
s.box("Counterweight", r, (2.4, 2.0, 1.6), (0, 3.8, 13.2), "#555a60", bevel=0.08,
      segments=1)
s.cylinder("Cable", r, 0.05, 6.0, (0, -12.0, 9.8), "#303030", sides=5)
s.box("Hook", r, (0.6, 0.6, 0.5), (0, -12.0, 6.6), "#303030", bevel=0.04)
for x in (-2.2, 2.2):
    s.box("Brace", r, (0.25, 0.25, 6.4), (x, 0, 5.5), "#c98c12", bevel=0.0, rot=(0.78, 0, 0))

r = s.root("Container")
# White so the content's colour tints it; ribs and doors in a shade of the same. Four ribs a
# side read as corrugation from the camera's height; more only cost triangles.
s.box("Shell", r, (2.5, 6.0, 2.6), (0, 0, 1.3), "#f4f4f4", bevel=0.05, segments=1, shade=0.12)
for i in range(4):
    y = -2.1 + i * 1.4
    for x in (-1.27, 1.27):
        s.box("Rib", r, (0.06, 0.22, 2.3), (x, y, 1.3), "#d0d0d0", bevel=0.0)
s.box("Doors", r, (2.3, 0.08, 2.4), (0, -3.02, 1.3), "#dcdcdc", bevel=0.0)
for x in (-0.5, 0.5):
    s.box("Bar", r, (0.06, 0.1, 2.3), (x, -3.08, 1.3), "#9a9a9a", bevel=0.0)

r = s.root("Bollard")
s.cylinder("Post", r, 0.3, 0.8, (0, 0, 0.4), "#3b3f45", sides=10)
s.cylinder("Cap", r, 0.42, 0.2, (0, 0, 0.85), "#3b3f45", sides=10, bevel=0.04)
# A coil of rope seen from above is a band round the post.
s.cylinder("Rope", r, 0.34, 0.14, (0, 0, 0.55), "#d8c48f", sides=10)

r = s.root("Warehouse")
s.box("Walls", r, (12, 9, 6), (0, 0, 3), "#8c9aa6", bevel=0.08, segments=1, shade=0.12)
s.box("Roof", r, (12.6, 9.6, 0.5), (0, 0, 6.2), "#9aa5ae", bevel=0.08, segments=1)
for i in range(3):
    s.box("Rib", r, (0.12, 9.1, 5.8), (-4.4 + i * 4.4, 0, 2.95), "#7b8995", bevel=0.0)
s.box("Shutter", r, (4.0, 0.12, 4.2), (0, -4.55, 2.1), "#d9822b", bevel=0.03)
s.box("Sign", r, (5.0, 0.12, 0.9), (0, -4.6, 5.1), "#1f4e79", bevel=0.02)

r = s.root("Pallets")
for i in range(3):
    s.box("Pallet", r, (1.2, 1.2, 0.16), (0, 0, 0.08 + i * 0.2), "#b88a52", bevel=0.0)
s.box("Load", r, (1.1, 1.1, 0.9), (0, 0, 1.1), "#c9b38a", bevel=0.06, segments=1, shade=0.15)

r = s.root("Lifebuoy Post")
s.box("Post", r, (0.2, 0.2, 1.8), (0, 0, 0.9), "#f0f0f0", bevel=0.02)
s.torus("Buoy", r, 0.4, 0.12, (0, -0.15, 1.3), "#e8452c", rot=(1.5708, 0, 0), around=12,
        across=6)

s.export(s.out_path())

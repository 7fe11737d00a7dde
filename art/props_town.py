"""Town canal props: terraced houses, street lamps, benches, planters and a low stone kerb."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import shapes as s  # noqa: E402

s.reset(11)


def house(name, width, depth, height, wall, roof, trim):
    r = s.root(name)
    s.box("Walls", r, (width, depth, height), (0, 0, height / 2), wall, bevel=0.08, shade=0.12)
    # A pitched roof overhanging the walls a little.
    s.prism("Roof", r, width + 0.6, depth + 0.6, width * 0.42, (0, 0, height + 0.2), roof, shade=0.15)
    s.box("Eaves", r, (width + 0.3, depth + 0.3, 0.3), (0, 0, height + 0.05), trim, bevel=0.05)
    s.box("Chimney", r, (0.9, 0.9, 2.2), (width * 0.25, depth * 0.2, height + width * 0.3),
          wall, bevel=0.05)
    # Windows on the two long sides, a door on the canal side (-y).
    floors = max(1, int(height // 3))
    cols = max(2, int(width // 2.4))
    for f in range(floors):
        z = 1.8 + f * 3.0
        for c in range(cols):
            x = -width / 2 + (c + 0.5) * width / cols
            if f == 0 and c == cols // 2:
                s.box("Door", r, (1.1, 0.12, 2.0), (x, -depth / 2 - 0.03, 1.0), "#5d3a24")
                continue
            for side in (-1, 1):
                s.box("Window", r, (1.0, 0.1, 1.3), (x, side * (depth / 2 + 0.03), z), "#9ad3f0",
                      bevel=0.0)
                s.box("Sill", r, (1.2, 0.3, 0.15), (x, side * (depth / 2 + 0.1), z - 0.72),
                      trim, bevel=0.0)


house("House Brick", 7.5, 6.5, 6.5, "#b5563f", "#7d6a66", "#efe6d6")
house("House Cream", 6.5, 6.5, 9.0, "#ecdcb8", "#c4643f", "#ffffff")
house("House Ochre", 5.5, 6.0, 8.0, "#d99a3e", "#a8493a", "#f4efe3")
house("House Blue", 7.0, 6.0, 6.0, "#7fa7c9", "#6f8597", "#f7f7f2")

lamp = s.root("Lamp")
s.cylinder("Foot", lamp, 0.25, 0.4, (0, 0, 0.2), "#2f3338", sides=10)
s.cylinder("Post", lamp, 0.09, 4.0, (0, 0, 2.2), "#2f3338", sides=8)
s.sphere("Globe", lamp, 0.35, (0, 0, 4.3), "#fff3c4")
s.cylinder("Cap", lamp, 0.32, 0.15, (0, 0, 4.65), "#2f3338", sides=10, radius2=0.05)

bench = s.root("Bench")
for i, y in enumerate((-0.18, 0.0, 0.18)):
    s.box("Slat", bench, (2.0, 0.14, 0.06), (0, y, 0.48), "#9a6a3c", bevel=0.02)
s.box("Back", bench, (2.0, 0.06, 0.35), (0, 0.3, 0.8), "#9a6a3c", bevel=0.02)
for x in (-0.85, 0.85):
    s.box("Leg", bench, (0.08, 0.5, 0.48), (x, 0.05, 0.24), "#30353a", bevel=0.0)

planter = s.root("Planter")
s.box("Tub", planter, (1.4, 1.4, 0.7), (0, 0, 0.35), "#8c8780", bevel=0.06, shade=0.1)
s.sphere("Shrub", planter, 0.8, (0, 0, 1.2), "#4f9a43", scale=(1, 1, 0.85), shade=0.3)
s.sphere("Flowers", planter, 0.3, (0.35, -0.3, 1.55), "#e86a8a")

tree = s.root("Street Tree")
s.cylinder("Trunk", tree, 0.22, 3.0, (0, 0, 1.5), "#6b4a2f", sides=8)
s.sphere("Crown", tree, 2.0, (0, 0, 4.2), "#4c8f3a", scale=(1, 1, 1.1), shade=0.35)
s.sphere("Crown Top", tree, 1.3, (0.5, 0.3, 5.4), "#5ea646", shade=0.3)

s.export(s.out_path())

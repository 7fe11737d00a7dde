"""The player's four work boats and their tools. Each boat model is a hull 5 m across, 2 m
deep and 11 m long (keel at 0, bow towards -y) with its cabin, railings and funnel; the tools
are separate models that the game moves: the collector's arms and net, the oil pumper's
vacuum head, the magnet crane's mast, boom and disc, the saw's blade, and the saw boat's
sacks of chips. The small end-of-level boats are here too."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import shapes as s  # noqa: E402

s.reset(66)
CABIN = "#f4f1e8"
GLASS = "#263238"
DECK = "#c9ab7c"


def boat(name, hull_colour, deck, accent):
    r = s.root(name)
    s.hull("Hull", r, 11.0, 5.0, 2.0, hull_colour, deck, "#f7f7f7")
    # Cabin towards the stern (the game's -z is +y here).
    s.box("Cabin", r, (3.2, 2.6, 1.8), (0, 3.2, 2.9), CABIN, bevel=0.12, segments=2, shade=0.08)
    s.box("Windows", r, (3.3, 2.7, 0.55), (0, 3.2, 3.2), GLASS, bevel=0.05)
    s.box("Roof", r, (3.6, 3.0, 0.3), (0, 3.2, 3.95), accent, bevel=0.08)
    s.cylinder("Funnel", r, 0.35, 1.3, (-1.0, 4.3, 4.6), accent, sides=12)
    s.cylinder("Funnel Top", r, 0.37, 0.25, (-1.0, 4.3, 5.2), "#222222", sides=12)
    # Railings along the fore deck.
    for side in (-1, 1):
        for y in (-2.6, -1.0, 0.6):
            s.cylinder("Stanchion", r, 0.05, 0.7, (side * 2.15, y, 2.35), "#e8e8e8", sides=6)
        s.cylinder("Rail", r, 0.06, 3.6, (side * 2.15, -1.0, 2.7), "#e8e8e8",
                   rot=(math.pi / 2, 0, 0), sides=6)
    s.torus("Lifebuoy", r, 0.32, 0.1, (0, 4.65, 3.0), "#e8452c", rot=(math.pi / 2, 0, 0))
    s.box("Fender", r, (0.8, 0.5, 0.4), (0, -5.35, 1.6), "#2b2b2b", bevel=0.12)
    return r


# The deck is a light shade of the hull, so each boat reads by its colour from above.
boat("Collector", "#2e9e5b", "#8fd3a8", "#ffd54f")
boat("Oil Pumper", "#333a45", "#8a94a3", "#ff7043")
boat("Magnet Boat", "#e0712c", "#f2b07e", "#1e88e5")
boat("Saw Boat", "#8a5a2b", "#c9a27a", "#66bb6a")

# Tools, each centred where the game's boxes were.
a = s.root("Collector Arm")
s.box("Boom", a, (0.5, 4.5, 0.8), (0, 0, 0.3), "#ffb02e", bevel=0.1, shade=0.1)
s.cylinder("Float", a, 0.35, 4.0, (0, 0, -0.35), "#f7f7f7", rot=(math.pi / 2, 0, 0), sides=10)
s.cylinder("Tip", a, 0.3, 0.5, (0, -2.3, 0.3), "#e8452c", rot=(math.pi / 2, 0, 0), sides=10)

n = s.root("Collector Net")
# One dark sheet with a few ribs on it, so the boat's outline runs round the net, not each cord.
s.box("Mesh", n, (5.8, 3.4, 0.12), (0, 0, -0.1), "#2a2a2a", bevel=0.0, shade=0.2)
s.box("Frame Back", n, (6.0, 0.2, 0.4), (0, 1.7, 0), "#3b3b3b", bevel=0.04)
s.box("Frame Front", n, (6.0, 0.2, 0.3), (0, -1.7, 0), "#ffb02e", bevel=0.04)
for i in range(4):
    s.box("Rib", n, (0.1, 3.4, 0.1), (-2.1 + i * 1.4, 0, 0.0), "#4a4a4a", bevel=0.0)

v = s.root("Vacuum Head")
s.box("Mouth", v, (5.0, 1.6, 0.4), (0, 0, -0.05), "#333333", bevel=0.15, shade=0.1)
s.box("Lip", v, (5.1, 0.3, 0.2), (0, -0.8, -0.2), "#ffb300", bevel=0.05)
s.cylinder("Hose Joint", v, 0.35, 0.5, (0, 0.3, 0.35), "#555555", sides=10)

h = s.root("Vacuum Arm")
s.box("Arm", h, (0.8, 3.4, 0.5), (0, 0, 0), "#2a2a2a", bevel=0.1)
s.cylinder("Hose", h, 0.2, 3.4, (0.5, 0, 0.3), "#111111", rot=(math.pi / 2, 0, 0), sides=8)

m = s.root("Crane Mast")
s.box("Mast", m, (0.8, 0.8, 5.0), (0, 0, 0), "#f2c12e", bevel=0.08, shade=0.1)
s.box("Warning", m, (0.84, 0.84, 0.4), (0, 0, -1.6), "#222222", bevel=0.0)
b = s.root("Crane Boom")
s.box("Boom", b, (0.6, 7.5, 0.6), (0, 0, 0), "#f2c12e", bevel=0.08, shade=0.1)
s.cylinder("Pulley", b, 0.35, 0.7, (0, -3.6, 0), "#444444", rot=(0, math.pi / 2, 0), sides=10)
d = s.root("Magnet Disc")
s.cylinder("Disc", d, 1.8, 1.0, (0, 0, 0.5), "#d63a2f", sides=20, bevel=0.08, shade=0.1)
s.cylinder("Face", d, 1.5, 0.1, (0, 0, 0.0), "#8f9aa3", sides=20)
s.cylinder("Lug", d, 0.3, 0.4, (0, 0, 1.2), "#444444", sides=10)
p = s.root("Magnet Piece")
s.cylinder("Disc", p, 1.0, 0.7, (0, 0, 0.35), "#d63a2f", sides=16, bevel=0.05)
s.cylinder("Face", p, 0.8, 0.1, (0, 0, 0.0), "#8f9aa3", sides=16)

for name, radius in (("Saw Blade", 1.0), ("Double Saw Blade", 1.3)):
    w = s.root(name)
    s.cylinder("Disc", w, radius * 0.9, 0.2, (0, 0, 0.15), "#c9ced3", sides=24, shade=0.08)
    s.cylinder("Hub", w, radius * 0.25, 0.3, (0, 0, 0.15), "#e8452c", sides=12)
    teeth = 16
    for k in range(teeth):
        ang = 2 * math.pi * k / teeth
        s.box("Tooth", w, (0.22, 0.18, 0.2),
              (math.cos(ang) * radius * 0.93, math.sin(ang) * radius * 0.93, 0.15), "#9aa1a8",
              bevel=0.0, rot=(0, 0, ang + 0.5))

sack = s.root("Sack")
# Light, so the content's colour tints it.
s.box("Sack Body", sack, (0.72, 0.75, 0.6), (0, 0, 0), "#ffffff", bevel=0.15, segments=1, shade=0.12)
s.box("Tie", sack, (0.2, 0.2, 0.12), (0, 0, 0.32), "#9a8a7a", bevel=0.04)

for name, colour in (("End Boat", "#ffffff"),):
    e = s.root(name)
    s.hull("Hull", e, 7.0, 3.0, 1.4, colour, DECK, "#1e88e5")
    s.box("Cabin", e, (2.0, 1.8, 1.2), (0, 1.6, 1.9), "#f4f1e8", bevel=0.1)
    s.box("Windows", e, (2.1, 1.9, 0.4), (0, 1.6, 2.1), GLASS, bevel=0.04)
    s.box("Roof", e, (2.3, 2.1, 0.2), (0, 1.6, 2.6), "#1e88e5", bevel=0.05)

s.export(s.out_path())

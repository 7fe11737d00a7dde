"""The dock's trucks: garbage, oil, wood and scrap, each a cab on a chassis with six wheels,
and the loads they carry. A load is its own model with a shape key "fill" (0 empty, 100
full) that the game drives as the cargo is sold, except the wood pile, which grows by scale.

Each truck faces -y (the game's +z), is 4 m wide, 10 m long and about 4 m high; its bed floor
is 2.3 m up, where the loads' bases sit."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import shapes as s  # noqa: E402

s.reset(55)
WHEEL = "#262a2e"
HUB = "#b9bec4"


def chassis(r, cab_colour, trim):
    s.box("Chassis", r, (3.2, 9.6, 0.5), (0, 0, 0.95), "#3a3f45", bevel=0.04)
    for y in (3.2, -1.6, -3.2):
        for x in (-1.75, 1.75):
            s.cylinder("Tyre", r, 0.68, 0.55, (x, y, 0.68), WHEEL, rot=(0, math.pi / 2, 0),
                       sides=12)
            s.cylinder("Hub", r, 0.32, 0.58, (x, y, 0.68), HUB, rot=(0, math.pi / 2, 0), sides=8)
    # Cab at the front (-y): rounded box, windscreen, side windows, lights, bumper, mirrors.
    s.box("Cab", r, (3.8, 2.8, 2.6), (0, -3.5, 2.35), cab_colour, bevel=0.25, segments=2,
          shade=0.1)
    s.box("Windscreen", r, (3.3, 0.1, 1.0), (0, -4.92, 2.95), "#27424f", bevel=0.03)
    for x in (-1.91, 1.91):
        s.box("Side Window", r, (0.08, 1.4, 0.85), (x, -3.7, 2.95), "#27424f", bevel=0.0)
        s.box("Mirror", r, (0.15, 0.25, 0.5), (x * 1.08, -4.6, 2.9), "#202020", bevel=0.02)
    s.box("Grille", r, (2.4, 0.1, 0.7), (0, -4.92, 1.65), "#2b2f33", bevel=0.02)
    for x in (-1.45, 1.45):
        s.box("Light", r, (0.5, 0.1, 0.3), (x, -4.93, 1.7), "#fff6cf", bevel=0.02)
    s.box("Bumper", r, (3.9, 0.3, 0.35), (0, -5.0, 1.1), trim, bevel=0.06)
    s.box("Roof Light", r, (1.4, 0.3, 0.18), (0, -3.3, 3.72), "#ffb300", bevel=0.04)


def bin_body(r, colour, stripe, height=1.5):
    """An open-topped bed behind the cab: floor at 2.3 m, walls `height` above it."""
    top = 2.3 + height
    s.box("Bed Floor", r, (3.8, 6.2, 0.3), (0, 1.7, 2.15), colour, bevel=0.04)
    for x in (-1.8, 1.8):
        s.box("Bed Side", r, (0.2, 6.2, height + 0.3), (x, 1.7, 2.0 + (height + 0.3) / 2),
              colour, bevel=0.05, shade=0.1)
        s.box("Stripe", r, (0.06, 6.0, 0.35), (x * 1.03, 1.7, 2.6), stripe, bevel=0.0)
    for y in (-1.4, 4.8):
        s.box("Bed End", r, (3.8, 0.2, height + 0.3), (0, y, 2.0 + (height + 0.3) / 2), colour,
              bevel=0.05)
    # A painted rim round the open top, so the load shows from above.
    for x in (-1.85, 1.85):
        s.box("Rim", r, (0.3, 6.3, 0.12), (x, 1.7, top + 0.06), stripe, bevel=0.0)
    for y in (-1.45, 4.85):
        s.box("Rim", r, (3.9, 0.3, 0.12), (0, y, top + 0.06), stripe, bevel=0.0)


g = s.root("Garbage Truck")
chassis(g, "#2d7dd2", "#d9dde2")
bin_body(g, "#2d7dd2", "#ffd54f")

o = s.root("Oil Truck")
chassis(o, "#4a4f57", "#d9dde2")
# An open tank with a walkway, so the oil level shows from above.
bin_body(o, "#5b616b", "#f4b400", height=1.4)
s.box("Walkway", o, (0.5, 6.0, 0.1), (1.55, 1.7, 3.85), "#9aa0a6", bevel=0.0)
s.cylinder("Hose Reel", o, 0.45, 0.5, (0, 5.1, 1.6), "#2b2b2b", rot=(0, math.pi / 2, 0))

w = s.root("Wood Truck")
chassis(w, "#2f8f46", "#d9dde2")
s.box("Bed Floor", w, (3.8, 6.2, 0.3), (0, 1.7, 2.15), "#6d4c33", bevel=0.04)
for y in (-1.2, 0.9, 3.0, 4.7):
    for x in (-1.75, 1.75):
        s.box("Stake", w, (0.18, 0.18, 1.6), (x, y, 3.0), "#4a3424", bevel=0.02)

m = s.root("Scrap Truck")
chassis(m, "#c8581e", "#d9dde2")
bin_body(m, "#7d858d", "#c8581e", height=1.2)

# Loads: 3.4 m wide, 5.5 m long, up to 1.8 m high, base at z = 0.
random.seed(7)


def heap(u, v, top=1.8):
    bump = max(0.0, 1 - (u * u) ** 1.5) * max(0.0, 1 - (v * v) ** 1.5)
    return 0.05 + top * bump


lumps = {(i, j): random.random() for i in range(20) for j in range(20)}


def lumpy(u, v):
    i, j = int((u + 1) * 5), int((v + 1) * 7)
    return heap(u, v) * (0.8 + 0.35 * lumps[(i % 20, j % 20)])


bags = ["#2b2b2b", "#3d7a3a", "#2a5d9c", "#4a4a4a", "#7fc8f8", "#e0e0e0"]
lg = s.root("Garbage Load")
s.grid_mesh("Bags", lg, 3.4, 5.5, 8, 12, (0, 0, 0), lambda u, v: 0.05,
            lambda i, j: random.choice(bags), lumpy)

lo = s.root("Oil Load")
s.grid_mesh("Oil", lo, 3.4, 5.5, 4, 6, (0, 0, 0), lambda u, v: 0.05,
            lambda i, j: ["#15181c", "#1e2227", "#262b31"][(i + j) % 3], lambda u, v: 1.3)

ls = s.root("Scrap Load")
scrap = ["#8d949b", "#6d747b", "#a3593a", "#b0b5ba", "#5c6166"]
s.grid_mesh("Scrap", ls, 3.4, 5.5, 8, 12, (0, 0, 0), lambda u, v: 0.05,
            lambda i, j: random.choice(scrap), lambda u, v: heap(u, v, 1.4) * (0.6 + 0.7 * random.random()))

lw = s.root("Wood Load")
for row in range(3):
    for k in range(4 - row):
        x = -1.2 + k * 0.8 + row * 0.4
        s.cylinder("Log", lw, 0.38, 5.4, (x, 0, 0.38 + row * 0.66), "#9a6b3f",
                   rot=(math.pi / 2, 0, 0), sides=10, shade=0.15)
        s.cylinder("Cut", lw, 0.3, 5.45, (x, 0, 0.38 + row * 0.66), "#d9b27c",
                   rot=(math.pi / 2, 0, 0), sides=10)

s.export(s.out_path())

"""The dock's stations: the floating pontoon frame round each selling and changing pad (light,
so the content's colour tints it), the sign post, and the floating boom that closes the
upgrade zone until it is bought."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import shapes as s  # noqa: E402

s.reset(88)

p = s.root("Pontoon")  # a 12 x 12 m frame, deck top at 0.25, centred
for side in (-1, 1):
    s.box("Deck", p, (12.0, 1.0, 0.25), (0, side * 5.5, 0.12), "#ffffff", bevel=0.0, shade=0.1)
    s.box("Deck", p, (1.0, 10.0, 0.25), (side * 5.5, 0, 0.12), "#ffffff", bevel=0.0, shade=0.1)
    # One long float under each side.
    s.cylinder("Float", p, 0.32, 11.0, (0, side * 5.5, -0.2), "#e6e6e6",
               rot=(0, math.pi / 2, 0), sides=6)
    s.cylinder("Float", p, 0.32, 11.0, (side * 5.5, 0, -0.2), "#e6e6e6",
               rot=(math.pi / 2, 0, 0), sides=6)
for x in (-1, 1):
    for y in (-1, 1):
        s.cylinder("Corner Post", p, 0.22, 1.1, (x * 5.6, y * 5.6, 0.6), "#3a3f45", sides=6)
        s.cylinder("Corner Cap", p, 0.3, 0.15, (x * 5.6, y * 5.6, 1.2), "#ffd54f", sides=6)

g = s.root("Sign Post")  # base at 0, 6.6 m tall
s.cylinder("Buoy", g, 0.9, 0.8, (0, 0, 0.4), "#e8452c", sides=12, shade=0.1)
s.cylinder("Band", g, 0.92, 0.25, (0, 0, 0.55), "#ffffff", sides=12)
s.cylinder("Post", g, 0.2, 6.0, (0, 0, 3.6), "#eceff1", sides=8)
for z in (2.0, 3.4, 4.8):
    s.cylinder("Stripe", g, 0.22, 0.4, (0, 0, z), "#37474f", sides=8)

b = s.root("Boom")  # a floating barrier 26 m long along x, centred
s.cylinder("Rope", b, 0.08, 26.0, (0, 0, 0.2), "#d8c48f", rot=(0, math.pi / 2, 0), sides=6)
for k in range(14):
    x = -13 + k * 2.0
    s.sphere("Buoy", b, 0.45, (x, 0, 0.2), "#ff7043" if k % 2 else "#ffffff", scale=(1.2, 1, 0.8),
             subdivisions=1)
for x in (-13, 13):
    s.cylinder("End Post", b, 0.25, 2.2, (x, 0, 0.6), "#3a3f45", sides=10)

s.export(s.out_path())

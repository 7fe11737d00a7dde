#!/usr/bin/env python3
"""Structure check: includes run down the layers and down the game's floors only.

  engine/  never includes game/ or app/; engine/core/ includes no other part of engine/;
           SDL is included only by engine/platform/ (the window, its events, the data folder)
           and engine/audio/ (the mixer), so engine/render/ only draws.
  game/    never includes app/; a folder includes only folders on its own floor or below:
           services, framework, level, boat, economy, ui (docs/design.md says why).

An include that still runs up a floor is allowed only while it is listed in UP_DEBTS below,
each with what removes it; a listed include that is gone must be struck off the list, so the
list only shrinks.

The hub's state (settings, text styles, the player's record) is changed only by the hub:
outside game/framework/sa*.{h,cpp} no engine, game or app file reaches SA::Hide::State();
everything else changes the record through the hub's named writers. Tests may.
    scripts/check_floors.py
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FLOORS = ["services", "framework", "level", "boat", "economy", "ui"]
HUB_FILES = {"game/framework/sa.h", "game/framework/sa.cpp", "game/framework/sa_hide.cpp"}
HUB_STATE_CHANGE = re.compile(r"Hide::State\(\)|const_cast<[^>]*(HubState|SaveData)")
INCLUDE = re.compile(r'^\s*#\s*include\s+"((engine|game|app)/[^"]+)"', re.M)
SDL_INCLUDE = re.compile(r'^\s*#\s*include\s+<(SDL[^>]*)>', re.M)
SDL_FOLDERS = ("engine/platform/", "engine/audio/")

# "file -> included header": includes that still run up a floor.
UP_DEBTS = {}


def sources(folder):
    return sorted(p for p in (ROOT / folder).rglob("*") if p.suffix in (".h", ".cpp"))


def main():
    faults, up = [], set()
    for layer in ("engine", "game", "app"):
        for path in sources(layer):
            rel = path.relative_to(ROOT).as_posix()
            text = path.read_text()
            if rel not in HUB_FILES and HUB_STATE_CHANGE.search(text):
                faults.append(f"{rel}: changes the hub's state itself; use the hub's writers"
                              " (SA::AddCoins, SA::RaiseUpgrade, ...)")
            if not rel.startswith(SDL_FOLDERS):
                for inc in SDL_INCLUDE.findall(text):
                    faults.append(f"{rel}: includes <{inc}>; only engine/platform/ and "
                                  "engine/audio/ use SDL")
            for inc, top in INCLUDE.findall(text):
                parts, own = inc.split("/"), rel.split("/")
                if layer == "engine" and top != "engine":
                    faults.append(f"{rel}: engine code includes {inc}")
                elif layer == "engine" and own[1] == "core" and parts[1] != "core":
                    faults.append(f"{rel}: engine/core includes {inc}")
                elif layer == "game" and top == "app":
                    faults.append(f"{rel}: game code includes {inc}")
                elif layer == "game" and top == "game" and len(own) > 2 and len(parts) > 2:
                    if own[1] not in FLOORS or parts[1] not in FLOORS:
                        faults.append(f"{rel}: game/{own[1] if own[1] not in FLOORS else parts[1]}"
                                      " has no floor; add it to FLOORS and docs/design.md")
                    elif FLOORS.index(parts[1]) > FLOORS.index(own[1]):
                        up.add(f"{rel} -> {inc}")
    for arrow in sorted(up - UP_DEBTS.keys()):
        faults.append(f"{arrow}: runs up from game/{arrow.split('/')[1]} to a higher floor")
    for arrow in sorted(UP_DEBTS.keys() - up):
        faults.append(f"{arrow}: is gone; strike it off UP_DEBTS in scripts/check_floors.py")
    for f in faults:
        print("structure: " + f)
    print(f"structure: {len(up)} includes still run up a game floor (listed in UP_DEBTS)"
          if not faults else f"structure: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

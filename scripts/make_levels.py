#!/usr/bin/env python3
"""Writes the level scene's game objects and the level templates.

Run from the repository root: python3 scripts/make_levels.py
The framework pieces already in assets/scenes/level.json (GameManager, the panels, Fade) are
kept; everything else in that scene and the files under assets/resources/Levels are rebuilt.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCENE = os.path.join(ROOT, "assets", "scenes", "level.json")
LEVELS = os.path.join(ROOT, "assets", "resources", "Levels")

# Framework children of Canvas that this script keeps as they are (bar small layout fixes).
FRAMEWORK_PANELS = ["MenuPanel", "GamePanel", "WinPanel", "LosePanel", "LevelPanel",
                    "CoinsPanel", "SettingsPanel", "DevPanel"]

# The dock is the same in every level so the scene's trucks stand by each level's stations.
TRUCK_POS = [-40, 0, 0]
SELL_POINT = [-40, 3.2, -1]

PLASTIC_LAYER = 8
MAGNET_LAYER = 6
SAW_LAYER = 7
COLLECT_ZONE_LAYER = 9

WATER = "#2f8fd8"
GRASS = "#6fbf4a"
STONE = "#b9b2a4"


# ----------------------------------------------------------------------------- helpers

def obj(name, pos=None, comps=None, children=None, active=None, tag=None, layer=None,
        rot=None, scale=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if pos is not None:
        o["position"] = pos
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(kind, size, color, **extra):
    m = {"type": "MeshRenderer", "mesh": kind, "size": size, "color": color}
    m.update(extra)
    return m


def box(size, trigger=False, center=None):
    c = {"type": "BoxCollider", "size": size}
    if trigger:
        c["isTrigger"] = True
    if center:
        c["center"] = center
    return c


def rect(amin, amax, size, pos, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "sizeDelta": list(size), "anchoredPosition": list(pos), "pivot": list(pivot)}


def full_rect():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def image(color, **extra):
    i = {"type": "Image", "color": color}
    i.update(extra)
    return i


def text(value, size, color="#ffffff", **extra):
    t = {"type": "Text", "text": value, "fontSize": size, "color": color,
         "resizeTextForBestFit": True, "resizeTextMinSize": 18, "resizeTextMaxSize": size}
    t.update(extra)
    return t


OUTLINE = {"type": "Outline", "effectColor": [0, 0, 0, 0.6], "effectDistance": [3, -3]}


def label(name, value, size, r, color="#ffffff", active=None, **extra):
    return obj(name, comps=[r, text(value, size, color, **extra), OUTLINE], active=active)


def call(target, component, method, argument=None):
    c = {"target": target, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def button(name, r, color, caption, calls, active=None, caption_size=48):
    return obj(name, active=active,
               comps=[r, image(color), {"type": "Button", "onClick": calls}],
               children=[label("Label", caption, caption_size, full_rect())])


# ----------------------------------------------------------------------------- the scene

def boat():
    hull_white = "#f4f1e8"
    collector = obj("Collector", pos=[0, 0, 7.5],
                    comps=[{"type": "Highlight", "outlineColor": [1, 1, 1, 1],
                            "outlineWidth": 2, "includeChildren": True}],
                    children=[
                        obj("ArmLeft", pos=[-3.2, 0.6, 0],
                            comps=[mesh("box", [0.5, 1.6, 4.5], "#ffb02e")]),
                        obj("ArmRight", pos=[3.2, 0.6, 0],
                            comps=[mesh("box", [0.5, 1.6, 4.5], "#ffb02e")]),
                        obj("Net", pos=[0, 0.2, -0.4],
                            comps=[mesh("box", [6, 0.4, 3.6], "#3b3b3b")]),
                        # Reaches back to mid-boat: a boat sliding sideways onto an item
                        # still scoops it.
                        obj("Zone", layer=COLLECT_ZONE_LAYER,
                            comps=[box([8, 2, 9], trigger=True, center=[0, 0, -1]),
                                   {"type": "CollectZoneCheck"}]),
                    ])
    crane = obj("Crane", pos=[0, 0, 0],
                comps=[{"type": "Highlight", "outlineColor": [1, 1, 1, 1], "outlineWidth": 2,
                        "includeChildren": True}],
                children=[
                    obj("Mast", pos=[0, 2.5, 1], comps=[mesh("box", [0.8, 5, 0.8], "#f2c12e")]),
                    obj("Boom", pos=[0, 5, 4.5], comps=[mesh("box", [0.6, 0.6, 7.5], "#f2c12e")]),
                    obj("Hold", pos=[0, 3.4, 8]),
                    obj("Magnet", pos=[0, 3.6, 8], scale=0.55, children=[
                        # Stretched back under the hull: the field catches scrap the boat
                        # drives over, not only what passes under the disc.
                        obj("Field", layer=MAGNET_LAYER, tag="Player", pos=[0, 0, -7.3],
                            scale=[3, 1, 4.5], comps=[box([4, 30, 4], trigger=True)]),
                        obj("Disc", comps=[mesh("cylinder", [3.6, 1.2, 3.6], "#d63a2f")]),
                    ]),
                    obj("Round", pos=[0, 3.6, 8], scale=1.75, children=[
                        obj("Piece", active=False, layer=MAGNET_LAYER, tag="Player",
                            comps=[box([2, 12, 2.65], trigger=True),
                                   mesh("cylinder", [2, 0.8, 2], "#d63a2f")]),
                    ]),
                ])
    oil = obj("OilShip", pos=[0, 1.4, 3],
              comps=[{"type": "Highlight", "includeChildren": True}],
              children=[obj("Vacuum", pos=[0, 0, 3],
                            comps=[mesh("cylinder", [1.6, 0.8, 1.6], "#333333")])])
    saw = obj("SawShip", pos=[0, 1.0, 6.5],
              comps=[{"type": "Highlight", "includeChildren": True}],
              children=[
                  obj("Saw", layer=SAW_LAYER, scale=1.25,
                      comps=[box([2, 2, 1], trigger=True),
                             mesh("cylinder", [2, 0.3, 2], "#c0c0c0")]),
                  obj("DoubleSaw", active=False, layer=SAW_LAYER, scale=1.75,
                      comps=[box([3, 2, 1], trigger=True),
                             mesh("cylinder", [2.6, 0.3, 2.6], "#c0c0c0")]),
              ])

    def hull(name, color, tools, active=True):
        return obj(name, active=active, children=[
            obj("Body", comps=[mesh("hull", [5, 2, 11], color)]),
            obj("Cabin", pos=[0, 2.2, -3.2], comps=[mesh("box", [3.2, 1.8, 2.6], hull_white)]),
        ] + tools)

    return obj("Boat", tag="Player", pos=[0, 0, 0], comps=[
        {"type": "Rigidbody", "mass": 5, "drag": 2, "freezeRotation": True},
        # A capsule slides along the banks where a box would catch on corners.
        {"type": "CapsuleCollider", "radius": 2.5, "height": 11, "direction": 2},
        {"type": "CharacterMove", "moveSpeed": 600},
        {"type": "ShipManager", "ship": "Collect",
         "shipList": ["Boat/CollectShip", "Boat/OilShipHull", "Boat/MagnetShip", "Boat/SawShipHull"],
         "sideShips": ["Dock/SideCollect", "Dock/SideMagnet", "Dock/SideSaw", "Dock/SideOil"],
         "trashParent": "Boat/Deck",
         "metalTrashParent": "Boat/MagnetShip/Crane/Hold",
         "plasticCollector": "Boat/CollectShip/Collector",
         "vacuum": "Boat/OilShipHull/OilShip/Vacuum",
         "magnet": "Boat/MagnetShip/Crane/Magnet",
         "magnetRound": "Boat/MagnetShip/Crane/Round",
         "magnetRoundPiece": "Boat/MagnetShip/Crane/Round/Piece",
         "magnetMachine": "Boat/MagnetShip/Crane",
         "saw": "Boat/SawShipHull/SawShip/Saw",
         "doubleSaw": "Boat/SawShipHull/SawShip/DoubleSaw",
         "oilBagPieces": ["Boat/OilShipHull/OilBag"]},
    ], children=[
        hull("CollectShip", "#2e9e5b", [collector]),
        hull("OilShipHull", "#333a45", [oil, obj("OilBag", pos=[0, 2, -0.5], comps=[
            {"type": "SkinnedMeshRenderer", "mesh": "sphere", "size": [2.4, 1.6, 2.4],
             "color": "#111111",
             "blendShapes": [{"name": "filled", "scale": [1.3, 1.6, 1.3]},
                             {"name": "empty", "scale": [1, 0.2, 1]}]}])], active=False),
        hull("MagnetShip", "#e0712c", [crane], active=False),
        hull("SawShipHull", "#8a5a2b", [saw], active=False),
        obj("Deck", pos=[0, 1.4, -4.5]),
    ])


def side_ship(name, pos, color):
    # Shows which other ship waits at the changer station there.
    return obj(name, pos=pos, active=False, children=[
        obj("Body", comps=[mesh("hull", [3.5, 1.4, 7.5], color)]),
        obj("Cabin", pos=[0, 1.5, -2], comps=[mesh("box", [2.2, 1.2, 1.8], "#f4f1e8")]),
    ])


def dock():
    return obj("Dock", children=[
        side_ship("SideCollect", [-12, 0, -16], "#2e9e5b"),
        side_ship("SideMagnet", [12, 0, -16], "#e0712c"),
        side_ship("SideSaw", [-20, 0, -16], "#8a5a2b"),
        side_ship("SideOil", [20, 0, -16], "#333a45"),
    ])


def trucks():
    x, y, z = TRUCK_POS

    def truck(name, color, load, active):
        return obj(name, active=active, children=[
            obj("Body", comps=[mesh("truck", [4, 4, 10], color)]),
            load,
        ])

    def cargo(color):
        return obj("Load", pos=[0, 2.4, -1.6], comps=[
            {"type": "SkinnedMeshRenderer", "mesh": "cargo", "size": [3.4, 1.8, 5.5],
             "color": color}])

    return obj("Trucks", pos=TRUCK_POS, comps=[
        {"type": "Animator", "states": [
            {"name": "Idle", "length": 1, "loop": True},
            {"name": "Leave", "length": 4, "next": "Idle",
             "tracks": [{"path": "", "property": "position", "interpolation": "easeInOut",
                         "keys": [{"time": 0, "value": [x, y, z]},
                                  {"time": 1.6, "value": [x, y, z + 90]},
                                  {"time": 2.4, "value": [x, y, z - 90]},
                                  {"time": 4, "value": [x, y, z]}]}],
             "events": [{"time": 2.0, "function": "ChangeType"}]}]},
        {"type": "TruckManager",
         "truckBlends": ["Trucks/Garbage/Load", "Trucks/Oil/Load"],
         "sawFill": "Trucks/Wood/Load",
         "truckList": ["Trucks/Garbage", "Trucks/Oil", "Trucks/Wood"]},
    ], children=[
        truck("Garbage", "#2d7dd2", cargo("#7fc8f8"), True),
        truck("Oil", "#444444", cargo("#111111"), False),
        truck("Wood", "#8a5a2b", obj("Load", pos=[0, 2.4, -1.6], scale=[1, 0, 1],
                                      comps=[mesh("box", [3.4, 1.8, 5.5], "#c9a36b")]), False),
    ])


def cameras():
    return [
        obj("Main Camera", tag="MainCamera", pos=[0, 80, -40], comps=[
            {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 1, "farClipPlane": 600,
             "backgroundColor": "#9fd8f5"},
            {"type": "CameraBrain", "defaultBlend": 1, "blendStyle": "easeInOut"},
            {"type": "FOVScaler"},
        ]),
        obj("CanalView", pos=[0, 0, 70]),
        obj("VirtualCameras", comps=[
            {"type": "VirtualCameras", "playerCam": "VirtualCameras/PlayerCam",
             "sellCam": "VirtualCameras/SellCam", "tutorialCam": "VirtualCameras/TutorialCam",
             "endCam": "VirtualCameras/EndCam"},
        ], children=[
            obj("PlayerCam", pos=[0, 80, -40], comps=[
                {"type": "VirtualCamera", "priority": 10, "follow": "Boat",
                 "followOffset": [0, 80, -40], "followSpace": "world", "followDamping": 0.3,
                 "lookAt": "Boat"}]),
            obj("SellCam", active=False, pos=[-14, 62, -38], comps=[
                {"type": "VirtualCamera", "priority": 20, "lookAt": "Trucks",
                 "blendTime": 1}]),
            obj("TutorialCam", active=False, pos=[0, 120, -20], comps=[
                {"type": "VirtualCamera", "priority": 30, "lookAt": "CanalView",
                 "blendTime": 1}]),
            obj("EndCam", active=False, comps=[
                {"type": "VirtualCamera", "priority": 40, "follow": "Boat",
                 "followOffset": [0, 110, -70], "followSpace": "world", "followDamping": 1,
                 "lookAt": "Boat", "blendTime": 2}]),
        ]),
    ]


def joystick():
    return obj("Joystick", comps=[
        rect((0, 0), (1, 0.72), (0, 0), (0, 0)),
        image([0, 0, 0, 0]),
        {"type": "FloatingJoystick", "background": "Canvas/Joystick/Background",
         "handle": "Canvas/Joystick/Background/Handle"},
    ], children=[
        obj("Background", active=False, comps=[
            rect((0, 0), (0, 0), (280, 280), (0, 0)), image([1, 1, 1, 0.3],
                                                              raycastTarget=False)],
            children=[obj("Handle", comps=[rect((0.5, 0.5), (0.5, 0.5), (130, 130), (0, 0)),
                                           image([1, 1, 1, 0.8], raycastTarget=False)])]),
    ])


def hud():
    top = ((0.5, 1), (0.5, 1))
    ship_buttons = [
        ("Two", ["Collect", "Magnet"]),
        ("Three", ["Collect", "Magnet", "Saw"]),
        ("Four", ["Collect", "Magnet", "Saw", "OilPumper"]),
    ]
    colors = {"Collect": "#2e9e5b", "Magnet": "#e0712c", "Saw": "#8a5a2b", "OilPumper": "#333a45"}
    captions = {"Collect": "NET", "Magnet": "MAGNET", "Saw": "SAW", "OilPumper": "OIL"}
    panels = []
    for name, kinds in ship_buttons:
        kids = []
        for i, k in enumerate(kinds):
            path = "Canvas/Hud/ShipChanger/ShipChangeCanvas/%s/%s" % (name, k)
            kids.append(obj(k, comps=[
                rect((0.5, 1), (0.5, 1), (210, 110), (0, -70 - 125 * i)),
                image(colors[k]),
                {"type": "Button", "onClick": [call(path, "ShipChanger", "ChangeShip")]},
                {"type": "ShipChanger", "shipType": k},
            ], children=[label("Label", captions[k], 40, full_rect())]))
        panels.append(obj(name, active=False, comps=[full_rect()], children=kids))
    ship_changer = obj("ShipChanger", active=False, comps=[
        rect((1, 0.5), (1, 0.5), (240, 560), (-140, 120))], children=[
        label("Title", "SHIP", 44, rect((0.5, 1), (0.5, 1), (220, 60), (0, 0))),
        obj("ShipChangeCanvas", comps=[
            full_rect(),
            {"type": "ShipChangeCanvas",
             "panels": ["Canvas/Hud/ShipChanger/ShipChangeCanvas/Two",
                        "Canvas/Hud/ShipChanger/ShipChangeCanvas/Three",
                        "Canvas/Hud/ShipChanger/ShipChangeCanvas/Four"],
             "tutorialHand": "Canvas/Hud/ShipChanger/ShipChangeCanvas/Hand"}],
            children=panels + [label("Hand", "TAP!", 40,
                                     rect((0, 1), (0, 1), (140, 70), (-60, -120)),
                                     color="#ffe14d", active=False)]),
    ])
    return obj("Hud", comps=[
        full_rect(),
        {"type": "GlobalSettings", "levelBar": "Canvas/Hud/LevelBarParent/Fill",
         "money": "Canvas/CoinsPanel/CoinText", "fullText": "Canvas/Hud/FullText",
         "UpgradeCanvas": "Canvas/UpgradeCanvas",
         "UpgradeCanvasPlastic": "Canvas/UpgradeCanvasPlastic",
         "shipChangerButton": "Canvas/Hud/ShipChanger",
         "shipChangerCanvas": "Canvas/Hud/ShipChanger/ShipChangeCanvas",
         "levelBarParent": "Canvas/Hud/LevelBarParent"},
    ], children=[
        obj("LevelBarParent", active=False, comps=[
            rect(*top, (640, 56), (0, -250)), image([0, 0, 0, 0.55], raycastTarget=False)],
            children=[obj("Fill", comps=[
                rect((0, 0), (1, 1), (-12, -12), (0, 0)),
                image("#4cd964", imageType="Filled", fillMethod="Horizontal", fillOrigin=0,
                      fillAmount=0, raycastTarget=False)])]),
        label("FullText", "FULL! SELL AT THE TRUCK", 64, rect((0.5, 0.5), (0.5, 0.5), (900, 110), (0, 120)),
              color="#ff4d4d", active=False),
        ship_changer,
    ])


def tutorial():
    def hint(name, value, y, color="#ffffff"):
        return label(name, value, 56, rect((0.5, 0.5), (0.5, 0.5), (980, 130), (0, y)),
                     color=color, active=False)
    return obj("Tutorial", comps=[
        full_rect(),
        {"type": "Tutorial", "collectTutorial": "Canvas/Tutorial/Collect",
         "sellTutorial": "Canvas/Tutorial/Sell", "sellArrow": "Canvas/Tutorial/SellArrow",
         "shipTutorial": "Canvas/Tutorial/Ship", "canalTutorial": "Canvas/Tutorial/Canal",
         "upgradeTutorial": "Canvas/Tutorial/Upgrade"},
    ], children=[
        hint("Canal", "Clean the canal!", 380),
        hint("Collect", "Drive into the plastic to scoop it up", 380),
        hint("Sell", "Stop by the truck to sell", 380),
        hint("SellArrow", "<<< TRUCK", 250, "#ffe14d"),
        hint("Ship", "Stop at a ship station to swap tools", 380),
        hint("Upgrade", "Stop in the upgrade zone", 380),
    ])


def upgrade_row(base, kind, y, method, caption):
    """Buy (green), no-coins (gray) and maxed buttons, a fill bar and a price label."""
    p = "Canvas/%s/%s" % (base, kind)
    return obj(kind, comps=[rect((0.5, 0.5), (0.5, 0.5), (820, 170), (0, y)),
                            image([0, 0, 0, 0.35], raycastTarget=False)], children=[
        label("Caption", caption, 44, rect((0, 0.5), (0, 0.5), (300, 80), (170, 30))),
        obj("Bar", comps=[rect((0, 0.5), (0, 0.5), (300, 30), (170, -35)),
                          image([0, 0, 0, 0.6], raycastTarget=False)], children=[
            obj("Fill", comps=[rect((0, 0), (1, 1), (-6, -6), (0, 0)),
                               image("#4cd964", imageType="Filled", fillMethod="Horizontal",
                                     raycastTarget=False)])]),
        button("Green", rect((1, 0.5), (1, 0.5), (300, 130), (-170, 0)), "#2ecc71", "",
               [call("Canvas/" + base, "UpgradeManager", method)], active=False),
        obj("Gray", active=False, comps=[rect((1, 0.5), (1, 0.5), (300, 130), (-170, 0)),
                                         image("#8e8e8e")]),
        obj("Max", active=False, comps=[rect((1, 0.5), (1, 0.5), (300, 130), (-170, 0)),
                                        image("#f5c542")],
            children=[label("Label", "MAX", 48, full_rect())]),
        label("Price", "0", 48, rect((1, 0.5), (1, 0.5), (260, 100), (-170, 0))),
    ]), p


def upgrade_canvas(name, rows):
    children = [label("Title", "UPGRADE", 64, rect((0.5, 1), (0.5, 1), (700, 100), (0, -60)))]
    fields = {"capacityIncreaseAmount": 5, "rangeIcons": ["", "", ""],
              "capacityIcons": ["", "", ""],
              "tutorialHand": "Canvas/%s/Hand" % name}
    height = 160 + 190 * len(rows)
    for i, (kind, method, caption) in enumerate(rows):
        row, p = upgrade_row(name, kind, height / 2 - 200 - 190 * i, method, caption)
        children.append(row)
        pre = "range" if kind == "Range" else "capacity"
        fields[pre + "Fill"] = p + "/Bar/Fill"
        fields[pre + "PriceText"] = p + "/Price"
        fields[pre + "GreenButton"] = p + "/Green"
        fields[pre + "GrayButton"] = p + "/Gray"
        fields[pre + "MaxButton"] = p + "/Max"
    children.append(label("Hand", "TAP TO BUY!", 44,
                          rect((0.5, 0), (0.5, 0), (500, 70), (160, -30)), color="#ffe14d",
                          active=False))
    comp = {"type": "UpgradeManager"}
    comp.update(fields)
    # Hangs from the top, clear of the joystick's lower screen, so the boat can still leave.
    return obj(name, active=False, comps=[
        rect((0.5, 1), (0.5, 1), (900, height), (0, -300 - height / 2)),
        image([0.1, 0.15, 0.25, 0.85]), comp], children=children)


def patch_framework(canvas):
    for child in canvas.get("children", []):
        if child["name"] == "LevelPanel":
            for c in child["children"]:
                if c["name"] == "LevelText":
                    c["components"][0] = rect((0.5, 1), (0.5, 1), (460, 110), (0, -140))
        if child["name"] == "CoinsPanel":
            # Coins sit top left, clear of the centred level label on narrow screens.
            for c in child["children"]:
                if c["name"] == "CoinIcon":
                    c["components"][0] = rect((0, 1), (0, 1), (90, 90), (90, -140))
                if c["name"] == "CoinText":
                    c["components"][0] = rect((0, 1), (0, 1), (240, 110), (270, -140))
                    for comp in c["components"]:
                        if comp.get("type") == "Text":
                            comp["alignment"] = "MiddleLeft"


def build_scene():
    with open(SCENE) as f:
        scene = json.load(f)
    by_name = {o["name"]: o for o in scene["objects"]}
    canvas = by_name["Canvas"]
    kids = {c["name"]: c for c in canvas["children"]}
    patch_framework(canvas)
    canvas["children"] = (
        [joystick()] + [kids[n] for n in FRAMEWORK_PANELS if n in kids] +
        [hud(), tutorial(),
         upgrade_canvas("UpgradeCanvasPlastic", [("Range", "UpgradePlastic", "BIGGER NET")]),
         upgrade_canvas("UpgradeCanvas", [("Capacity", "UpgradeCapacity", "CAPACITY"),
                                          ("Range", "UpgradeRange", "RANGE")]),
         obj("OffScreenIndicator", comps=[full_rect(), {"type": "OffScreenIndicator"}]),
         kids["Fade"]])
    scene["objects"] = ([by_name["GameManager"],
                         obj("LevelSpawnManager", comps=[
                             {"type": "LevelSpawnManager", "levelCount": 3,
                              "tutorialLevels": [1, 2]}]),
                         boat(), dock(), trucks()] + cameras() + [canvas])
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


# ----------------------------------------------------------------------------- levels

def rect_outline(x0, z0, x1, z1):
    return [[x0, z0], [x1, z0], [x1, z1], [x0, z1]]


def water_and_banks(boxes, outline):
    """boxes: water rectangles (x0, z0, x1, z1); outline: the water's edge, counter-clockwise."""
    xs = [p[0] for p in outline]
    zs = [p[1] for p in outline]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    w, d = max(xs) - min(xs) + 160, max(zs) - min(zs) + 160
    kids = [obj("Land", pos=[cx, -1.5, cz], comps=[mesh("box", [w, 2, d], GRASS)])]
    for i, (x0, z0, x1, z1) in enumerate(boxes):
        kids.append(obj("Water%d" % i, pos=[(x0 + x1) / 2, -0.45, (z0 + z1) / 2],
                        comps=[mesh("box", [x1 - x0, 0.2, z1 - z0], WATER)]))
    walls = []
    n = len(outline)
    for i in range(n):
        (ax, az), (bx, bz) = outline[i], outline[(i + 1) % n]
        length = abs(bx - ax) + abs(bz - az)
        size = [length + 1.2, 1.0, 1.2] if az == bz else [1.2, 1.0, length + 1.2]
        walls.append(obj("Wall%d" % i, pos=[(ax + bx) / 2, -0.1, (az + bz) / 2],
                         comps=[mesh("box", size, STONE)]))
    kids.append(obj("Banks", comps=[{"type": "PolygonCollider", "points": outline, "loop": True}],
                    children=walls))
    kids.append(obj("Navigation", comps=[{"type": "NavMeshSurface",
                                          "walkableOutlines": [outline], "cellSize": 0.5,
                                          "agentRadius": 3.5}]))
    return obj("Canal", children=kids)


PLASTIC_LOOKS = [
    ("bottle", [1.8, 3.4, 1.8], "#4fc3f7"),
    ("bottle", [1.8, 3.4, 1.8], "#81c784"),
    ("box", [2.6, 1.5, 2.6], "#ef5350"),
    ("box", [2.5, 1.6, 2.1], "#fff176"),
    ("cylinder", [2.3, 1.8, 2.3], "#ba68c8"),
]


def plastic_item(name, pos, look, active=None):
    kind, size, color = PLASTIC_LOOKS[look % len(PLASTIC_LOOKS)]
    return obj(name, pos=pos, layer=PLASTIC_LAYER, active=active,
               rot=[90, 0, (look * 37) % 180] if kind == "bottle" else [0, look * 23 % 90, 0],
               comps=[mesh(kind, size, color), {"type": "SphereCollider", "radius": 1.5},
                      {"type": "CollectableThrash"}])


def random_plastic(name, pos, look):
    # One of the variants shows, chosen when the level starts.
    return obj(name, pos=pos, comps=[{"type": "RandomTrash"}], children=[
        plastic_item("V%d" % v, [0, 0, 0], look + v, active=False) for v in range(3)])


METAL_LOOKS = [
    ("barrel", [1.6, 2.0, 1.6], "#8d6e63"),
    ("box", [2.2, 1.2, 1.6], "#90a4ae"),
    ("cylinder", [2.0, 0.8, 2.0], "#a1887f"),
]


def metal_item(name, pos, look):
    kind, size, color = METAL_LOOKS[look % len(METAL_LOOKS)]
    return obj(name, pos=pos, rot=[0, look * 41 % 180, 0],
               comps=[mesh(kind, size, color), box([2.6, 2, 2.6], trigger=True),
                      {"type": "Metal"}])


def station(name, pos, size, color, comps, children=None, caption_color=None):
    # A flat coloured pad on the water marks a trigger volume.
    kids = [obj("Pad", pos=[0, -0.25, 0], comps=[mesh("box", [size[0], 0.1, size[2]], color)])]
    return obj(name, pos=pos, comps=[box(size, trigger=True)] + comps,
               children=kids + (children or []))


def dock_stations(level_no, ship_amount):
    """Stations around the start basin, the same in every level (they face the scene's trucks)."""
    items = []
    items.append(station("PlasticSell", [-24, 0, 3], [12, 2, 12], [0.2, 0.6, 1.0, 0.6], [
        {"type": "PlasticSell", "sellPoint": "SellPoint"}, {"type": "SellCamera"},
        {"type": "OffScreenTarget", "targetColor": "#4fc3f7"}]))
    if ship_amount != "one":
        items.append(station("MetalSell", [-24, 0, -12], [12, 2, 10], [0.9, 0.5, 0.2, 0.6], [
            {"type": "MetalSell", "sellPoint": "SellPoint"}, {"type": "SellCamera"}]))
    items.append(obj("SellPoint", pos=SELL_POINT))
    zone_on = level_no != 1
    items.append(station("UpgradeZone", [24, 0, 3], [12, 2, 12], [1.0, 0.85, 0.2, 0.6], [
        {"type": "Canvas", "enabled": zone_on},
        {"type": "UpgradeZone", "canalBlock": "UpgradeBlock"},
        {"type": "OffScreenTarget", "targetColor": "#ffe14d", "enabled": False}]))
    if not zone_on:
        items[-1]["components"][0]["enabled"] = False
    items.append(obj("UpgradeBlock", active=False, pos=[0, 0, 16],
                     comps=[mesh("box", [24, 1.2, 1], "#ff7043")]))
    if ship_amount != "one":
        items.append(station("ChangerCollect", [-12, 0, -16], [9, 2, 9], [0.2, 0.8, 0.4, 0.5],
                             [{"type": "ShipChanger", "shipType": "Collect"}]))
        items.append(station("ChangerMagnet", [12, 0, -16], [9, 2, 9], [0.9, 0.45, 0.2, 0.5],
                             [{"type": "ShipChanger", "shipType": "Magnet"}]))
    return items


def end_part(spots):
    boats = obj("EndBoats", active=False, children=[
        obj("EndBoat%d" % i, pos=p, comps=[
            {"type": "EndGameBoats"}, {"type": "NavAgent", "speed": 8}],
            children=[obj("Body", comps=[mesh("hull", [3, 1.4, 7], c)])])
        for i, (p, c) in enumerate([([-8, 0, -18], "#ffffff"), ([8, 0, -18], "#ffd54f")])])
    spot_objs = obj("EndSpots", children=[obj("Spot%d" % i, pos=p) for i, p in enumerate(spots)])
    return boats, spot_objs


BASIN = (-32, -24, 32, 14)


def make_level(level_no, ship_amount, boxes, outline, plastic, metal, spots, extra=None):
    plastic_objs = []
    for i, (x, z) in enumerate(plastic):
        name = "Plastic%d" % i
        if i % 4 == 3:
            plastic_objs.append(random_plastic(name, [x, 0.2, z], i))
        else:
            plastic_objs.append(plastic_item(name, [x, 0.2, z], i))
    metal_objs = [metal_item("Metal%d" % i, [x, 0.3, z], i) for i, (x, z) in enumerate(metal)]
    boats, spot_objs = end_part(spots)
    registry = ["Plastic/" + o["name"] for o in plastic_objs]
    registry += ["MetalScrap/" + o["name"] for o in metal_objs]
    root_kids = [water_and_banks(boxes, outline)]
    root_kids.append(obj("Plastic", comps=[{"type": "TrashCounter", "trash": "plastic"}],
                         children=plastic_objs))
    if metal_objs:
        root_kids.append(obj("MetalScrap", comps=[{"type": "TrashCounter", "trash": "metal"}],
                             children=metal_objs))
    root_kids += dock_stations(level_no, ship_amount)
    root_kids += extra or []
    root_kids += [boats, spot_objs]
    settings = {"type": "LevelSettings", "trashes": registry,
                "endSpots": ["EndSpots/" + o["name"] for o in spot_objs["children"]],
                "endBoats": "EndBoats", "shipAmount": ship_amount,
                "tutorialTarget": "PlasticSell"}
    level = obj("Level %d" % level_no, comps=[settings], children=root_kids)
    with open(os.path.join(LEVELS, "Level %d.json" % level_no), "w") as f:
        json.dump(level, f, indent=1)
        f.write("\n")
    return len(plastic_objs), len(metal_objs)


def level1():
    bx0, bz0, bx1, bz1 = BASIN
    boxes = [BASIN, (-13, bz1, 13, 150)]
    outline = [[bx0, bz0], [bx1, bz0], [bx1, bz1], [13, bz1], [13, 150], [-13, 150],
               [-13, bz1], [bx0, bz1]]
    plastic = [(-4, 22), (4, 28), (0, 36), (-6, 46), (5, 54), (-2, 64), (6, 74), (-5, 84),
               (2, 96), (-6, 108), (5, 120), (0, 134)]
    trigger = obj("ShipTutorialTrigger", pos=[0, 0, 100],
                  comps=[box([26, 2, 4], trigger=True), {"type": "ShipChangeTutorlalTrigger"}])
    return make_level(1, "one", boxes, outline, plastic, [], [[0, 0, 140], [0, 0, 60]],
                      [trigger])


def level2():
    bx0, bz0, bx1, bz1 = BASIN
    # North, then east along a second reach.
    boxes = [BASIN, (-13, bz1, 13, 110), (13, 84, 120, 110)]
    outline = [[bx0, bz0], [bx1, bz0], [bx1, bz1], [13, bz1], [13, 84], [120, 84], [120, 110],
               [-13, 110], [-13, bz1], [bx0, bz1]]
    plastic = [(-5, 24), (5, 32), (0, 42), (-6, 52), (6, 62), (-3, 72), (4, 92), (30, 100),
               (44, 92), (58, 102), (72, 94), (86, 100), (100, 92), (112, 102)]
    metal = [(3, 26), (-4, 48), (5, 70), (0, 98), (38, 96), (66, 100), (94, 96), (110, 94)]
    return make_level(2, "two", boxes, outline, plastic, metal,
                      [[100, 0, 97], [0, 0, 60]])


def level3():
    bx0, bz0, bx1, bz1 = BASIN
    # North to a cross canal running both ways.
    boxes = [BASIN, (-13, bz1, 13, 96), (-110, 96, 110, 122)]
    outline = [[bx0, bz0], [bx1, bz0], [bx1, bz1], [13, bz1], [13, 96], [110, 96], [110, 122],
               [-110, 122], [-110, 96], [-13, 96], [-13, bz1], [bx0, bz1]]
    plastic = [(-5, 22), (6, 30), (-2, 40), (5, 52), (-6, 64), (2, 78), (0, 104), (-20, 112),
               (-36, 102), (-52, 114), (-70, 104), (-90, 112), (20, 104), (36, 114),
               (54, 102), (72, 112), (90, 104), (100, 114)]
    metal = [(4, 34), (-4, 58), (5, 84), (-28, 108), (-60, 110), (-98, 106), (28, 110),
             (62, 106), (96, 110), (0, 116)]
    return make_level(3, "two", boxes, outline, plastic, metal,
                      [[-90, 0, 109], [90, 0, 109], [0, 0, 60]])


def main():
    os.makedirs(LEVELS, exist_ok=True)
    build_scene()
    for make in (level1, level2, level3):
        p, m = make()
        print("plastic %d, metal %d" % (p, m))


if __name__ == "__main__":
    main()

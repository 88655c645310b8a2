"""The room's view strip: Canvas/PanelRooms with View001 .. View210 side by side, the tap
spots on every view, the removable props, and the room controller.

Every view is a full-screen picture (content/art/rooms/viewNNN.png, drawn by
tools/art/rooms.py from the same layout) whose spots are invisible buttons laid over the
outlined boxes of the picture. Spot names are unique in the scene: "V004_Item8get1vesk"
is the spot on view 4 that calls Item8get1vesk, "V001_ToView003" the one on view 1 that
shows view 3, "V040_Back" the way back from view 40.

What each view shows (places in the state the flags choose; [lock] and [seq] mark the
views where the locks and scripted sequences attach their own buttons):

  view  shows                                   reached by
  1     north wall (start)                      turns, backs
  3     box 1, shut                   [lock 1]  view 1
  5     box 1 open                              lock 1
  4/6   inside box 1: item 8 / empty            Idou02vesk on 5
  7     box 2, shut                   [lock 2]  view 1
  9     box 2 open                              lock 2
  8/10  inside box 2: item 9 / empty            Idou03vesk on 9
  11    box 3, shut (needs the socket) [lock 3] view 25
  13    box 3 open                              lock 3
  12/14 inside box 3: item 2 / empty            Idou04vesk on 13
  15    box 4, shut (needs the machine) [lock 4] view 25
  17    box 4 open                              lock 4
  16/18 inside box 4: item 4 / empty            Idou05vesk on 17
  21    window open: way out (ending 2)         Item10use1vesk on 22
  22    window with its latch                   view 25
  23/24 socket: empty / item 4 in it            Idou06vesk on 25
  25    east wall                               turns, backs
  28-31 altar: bare / item 1 / items 1 and 2 /  Idou07vesk on 1
        item 1 taken back
  34/35 drawer 1: item 7 / empty                Idou08vesk on 25
  37    lever, up                               Idou10vesk on 45
  38/39 lever down: item 6 / item 6 taken       Idou10vesk, Idou09vesk, Item3use2trum
  40    the opening behind the lever: water     Idou11vesk on 38/39, Oyuwaku
  41/43 exit door: socket empty / item 9 in it  Idou12vesk on 1
                                      [lock 7 on 43]
  45    south wall                              turns, backs
  46/47 painting / painting lit by item 3       view 45 / Item3use1vesk
  51    panel wall                     [seq 1]  view 65
  52    panel wall, panels falling     [seq 1]  sequence 1
  53    cabinet open                  [lock 5]  Idou13vesk on 65, Idou14vesk on 51
  54    lock 5 open                             lock 5
  55/56 trapdoor shut / open           [seq 2 on 56]  Idou15vesk on 65
  58    ladder coming down             [seq 2]  sequence 2
  59    ladder down                             Idou15vesk, sequence 2
  60    cabinet shut                            Idou13vesk on 65
  61    cellar                        [lock 6]  view 59
  63/64 dark mirror / mirror lit by item 1      view 65 / Item1use3vesk
  65    west wall                               turns, backs
  76/77 drawer 2: first part of item 5 / empty  Idou16vesk on 45
  79/80 statue / statue answered                Idou17vesk on 65
  81    machine                                 Idou18vesk on 25
  82    machine: nothing happens                Item8use1vesk failing
  83    machine running                         Idou18vesk, Item8use1vesk
  86    shelf, lower part                       views 87, 89
  87    shelf                                   Idou20vesk on 65
  88    the shelf's slot: item 3                Idou19vesk on 87
  89    shelf opened                            Idou20vesk on 65
  90    cellar door open: way out (ending 3)    lock 6
  97-99 cupboard: clasped / second part of      Idou21vesk on 45
        item 5 / empty
  100/102 niche: item 1 / empty                 Idou22vesk on 1
  101   exit door open: way out (ending 1)      lock 7, Item10use2trum
  103   chest, shut                             Idou23vesk on 45, LRbox1vesk
  109/110 chest open: item 10 / empty           LRbox1vesk / Idou23vesk
  others  close looks: a "Look closer" spot on each view above that no arrow leads
        to opens one (its Back returns there); the rest line the four walls, browsed
        from each wall's "Along the wall" spot with Next, each with Back to its wall.
"""
from common import STRIP_STEP, bind, obj

VIEWS = 210
STEP = STRIP_STEP
VIEW_W, VIEW_H = 1080, 1920
CONTROLLER = "Canvas/RoomController"

# Which view shows which lock and sequence, for the parts that attach to them.
LOCK_VIEWS = {"Veskbox1Answer": 3, "Veskbox2Answer": 7, "Veskbox3Answer": 11, "Veskbox4Answer": 15,
              "Veskbox5Answer": 53, "Veskbox6Answer": 61, "Veskbox7Answer": 43}
SEQUENCE_VIEWS = {"Anime1": 51, "PANELS": 52, "Anime2": 56, "HASHIGO": 58}
ENDING_VIEWS = {"GameEnding1": 101, "GameEnding2": 21, "GameEnding3": 90}

WALLS = [1, 25, 45, 65]  # north, east, south, west; turning right goes to the next

# Props on the walls that progress takes away: Kesi number -> (view, label).
PROPS = {1: (25, "dark lamp"), 2: (1, "seal"), 3: (1, "seal"), 4: (45, "rope"),
         5: (65, "panel"), 6: (65, "panel"), 7: (65, "veil"), 8: (65, "plug")}


def to(n, label=None):
    return ("ToView%03d" % n, label or "View %d" % n, [bind("MovesVesk.STAGE%03d" % n, CONTROLLER)])


def act(op, label):
    return (op, label, [bind("MovesVesk." + op, CONTROLLER)])


def acts(name, label, *ops):
    return (name, label, [bind("MovesVesk." + op, CONTROLLER) for op in ops])


# view -> (what it shows, back spot target or None, [spots]); a back target is a view
# number or a spot tuple for a back that does more than show a view.
PLACES = {
    1: ("North wall", None, [to(3, "Box 1"), to(7, "Box 2"), act("Idou22vesk", "Niche"), act("Idou07vesk", "Altar"),
                             act("Idou12vesk", "Door"), act("Save", "Diary")]),
    3: ("Box 1, shut", 1, []),
    5: ("Box 1 open", 1, [act("Idou02vesk", "Look inside")]),
    4: ("Inside box 1: item 8", 5, [act("Item8get1vesk", "Item 8")]),
    6: ("Inside box 1: empty", 5, []),
    7: ("Box 2, shut", 1, []),
    9: ("Box 2 open", 1, [act("Idou03vesk", "Look inside")]),
    8: ("Inside box 2: item 9", 9, [act("Item9get1vesk", "Item 9")]),
    # Item8get2trum marks item 9 as taken, so it sits where item 9 already is gone.
    10: ("Inside box 2: empty", 9, [act("Item8get2trum", "Scratches")]),
    11: ("Box 3, shut", 25, []),
    13: ("Box 3 open", 25, [act("Idou04vesk", "Look inside")]),
    12: ("Inside box 3: item 2", 13, [act("Item2get1vesk", "Item 2")]),
    14: ("Inside box 3: empty", 13, []),
    15: ("Box 4, shut", 25, []),
    17: ("Box 4 open", 25, [act("Idou05vesk", "Look inside")]),
    16: ("Inside box 4: item 4", 17, [act("Item4get1vesk", "Item 4")]),
    18: ("Inside box 4: empty", 17, []),
    21: ("Window open", 25, [act("GameEnding2", "Climb out")]),
    22: ("Window", 25, [act("Item10use1vesk", "Latch")]),
    23: ("Socket: empty", 25, [act("Item4use1vesk", "Socket")]),
    24: ("Socket: item 4 in it", 25, []),
    25: ("East wall", None, [to(11, "Box 3"), to(15, "Box 4"), act("Idou06vesk", "Socket"), act("Idou08vesk", "Drawer 1"),
                             act("Idou18vesk", "Machine"), to(22, "Window")]),
    28: ("Altar: bare", 1, [act("Item1use1vesk", "Altar")]),
    29: ("Altar: item 1", 1, [act("Item2use1vesk", "Altar")]),
    30: ("Altar: items 1 and 2", 1, [act("Item1get2vesk", "Item 1")]),
    31: ("Altar: item 1 taken back", 1, []),
    34: ("Drawer 1: item 7", 25, [act("Item7get1vesk", "Item 7")]),
    35: ("Drawer 1: empty", 25, []),
    37: ("Lever, up", 45, [act("Idou09vesk", "Lever"), act("Item3use2trum", "Gap")]),
    38: ("Lever down: item 6", 45, [act("Item6get1vesk", "Item 6"), act("Idou11vesk", "Opening")]),
    39: ("Lever down: item 6 taken", 45, [act("Idou11vesk", "Opening")]),
    40: ("Opening: water", acts("Back", "Back", "MizuStop", "Idou10vesk"), [act("MizuPlay", "Water")]),
    41: ("Exit door: socket empty", 1, [act("Item9use1vesk", "Socket"), act("Item10use2trum", "Keyhole")]),
    43: ("Exit door: item 9 in its socket", 1, [act("Item10use2trum", "Keyhole")]),
    45: ("South wall", None, [act("Idou10vesk", "Lever"), act("Idou23vesk", "Chest"), act("Idou16vesk", "Drawer 2"),
                              act("Idou21vesk", "Cupboard"), to(46, "Painting")]),
    46: ("Painting", 45, [act("Item3use1vesk", "Painting")]),
    47: ("Painting lit by item 3", 46, []),
    51: ("Panel wall", 65, [act("Item1use2vesk", "Keyhole"), act("Idou14vesk", "Cabinet")]),
    52: ("Panel wall: panels falling", 65, []),
    53: ("Cabinet open", 65, []),
    54: ("Lock 5 open", 65, []),
    55: ("Trapdoor, shut", 65, []),
    56: ("Trapdoor open", 65, []),
    58: ("Ladder coming down", 65, []),
    59: ("Ladder down", 65, [to(61, "Climb down")]),
    60: ("Cabinet, shut", 65, []),
    61: ("Cellar", 59, []),
    63: ("Dark mirror", 65, [act("Item1use3vesk", "Mirror")]),
    64: ("Mirror lit by item 1", 63, []),
    65: ("West wall", None, [to(51, "Panels"), act("Idou13vesk", "Cabinet"), act("Idou15vesk", "Trapdoor"),
                             act("Idou17vesk", "Statue"), act("Idou20vesk", "Shelf"), to(63, "Mirror")]),
    76: ("Drawer 2: first part of item 5", 45, [act("Item5get1vesk", "Item 5"), act("Item4get2trum", "Under it")]),
    77: ("Drawer 2: empty", 45, []),
    79: ("Statue", 65, [act("Item9use2vesk", "Statue")]),
    80: ("Statue answered", 65, []),
    81: ("Machine", 25, [act("Item8use1vesk", "Machine")]),
    82: ("Machine: nothing happens", 81, []),
    83: ("Machine running", 25, []),
    86: ("Shelf, lower part", 65, [act("Item1use4vesk", "Keyhole")]),
    87: ("Shelf", 65, [act("Idou19vesk", "Slot"), to(86, "Lower shelf")]),
    88: ("Shelf's slot: item 3", 65, [act("Item3get1vesk", "Item 3"), act("Item5use2vesk", "Slot")]),
    89: ("Shelf opened", 65, [to(86, "Lower shelf")]),
    90: ("Cellar door open", 61, [act("GameEnding3", "Stairs")]),
    97: ("Cupboard, clasped", 45, [act("Item7use1vesk", "Clasp")]),
    98: ("Cupboard open: second part of item 5", 45, [act("Item5get2vesk", "Item 5")]),
    99: ("Cupboard: empty", 45, []),
    100: ("Niche: item 1", 1, [act("Item1get1vesk", "Item 1")]),
    101: ("Exit door open", 1, [act("GameEnding1", "Go out")]),
    102: ("Niche: empty", 1, []),
    103: ("Chest, shut", 45, [act("LRbox1vesk", "Lid")]),
    109: ("Chest open: item 10", 45, [act("Item10get1vesk", "Item 10")]),
    110: ("Chest: empty", 45, []),
}

# Spot rectangles in view units (centre x, centre y, width, height; y up from the centre).
GRID = [(x, y) for y in (450, 200, -50, -300) for x in (-200, 200)]
GRID_SIZE = (360, 220)
BACK_RECT = (0, -600, 360, 120)
TURN_LEFT_RECT = (-470, 100, 120, 360)
TURN_RIGHT_RECT = (470, 100, 120, 360)


def prop_rect(i):
    return (-380 + 190 * i, -470, 160, 100)


def layout():
    """Every view: {n: {"title", "spots": [(name, label, rect, bindings)], "props": [(name, label, rect)]}}."""
    views = {}
    for n, (title, back, spots) in PLACES.items():
        views[n] = {"title": title, "grid": list(spots), "back": back, "turns": None}
    for i, w in enumerate(WALLS):
        views[w]["turns"] = (WALLS[(i - 1) % 4], WALLS[(i + 1) % 4])

    def reached_by_arrow():
        seen = set()
        for v in views.values():
            for _, _, binds in v["grid"] + ([v["back"]] if isinstance(v["back"], tuple) else []):
                for b in binds:
                    if b["op"].startswith("MovesVesk.STAGE"):
                        seen.add(int(b["op"][-3:]))
            if isinstance(v["back"], int):
                seen.add(v["back"])
            if v["turns"]:
                seen.update(v["turns"])
        return seen

    pool = [n for n in range(1, VIEWS + 1) if n not in views]
    # A view that only code leads to gets a close look whose Back calls its own view
    # operation, so that every view operation has a button.
    for n in sorted(set(views) - reached_by_arrow()):
        d = pool.pop(0)
        views[n]["grid"].append(to(d, "Look closer"))
        views[d] = {"title": "Closer look at view %d" % n, "grid": [], "back": n, "turns": None}
    # The rest line the walls, a quarter each.
    share = (len(pool) + len(WALLS) - 1) // len(WALLS)
    for i, w in enumerate(WALLS):
        chain = pool[i * share:(i + 1) * share]
        if not chain:
            continue
        views[w]["grid"].append(to(chain[0], "Along the wall"))
        for j, d in enumerate(chain):
            grid = [to(chain[j + 1], "Next")] if j + 1 < len(chain) else []
            views[d] = {"title": "Along the %s" % views[w]["title"].lower(), "grid": grid, "back": w, "turns": None}
    assert sorted(views) == list(range(1, VIEWS + 1))

    out = {}
    for n in range(1, VIEWS + 1):
        v = views[n]
        if len(v["grid"]) > len(GRID):
            raise SystemExit("view %d has more spots than the grid holds" % n)
        spots = [(name, label, GRID[i] + GRID_SIZE, binds) for i, (name, label, binds) in enumerate(v["grid"])]
        if isinstance(v["back"], int):
            name, _, binds = to(v["back"])
            spots.append(("Back", "Back", BACK_RECT, binds))
        elif v["back"]:
            spots.append((v["back"][0], v["back"][1], BACK_RECT, v["back"][2]))
        if v["turns"]:
            left, right = v["turns"]
            spots.append(("TurnLeft", "<", TURN_LEFT_RECT, to(left)[2]))
            spots.append(("TurnRight", ">", TURN_RIGHT_RECT, to(right)[2]))
        props = [("Kesi%d" % k, label, prop_rect(i))
                 for i, (k, (view, label)) in enumerate((k, p) for k, p in sorted(PROPS.items()) if p[0] == n)]
        out[n] = {"title": v["title"], "spots": [("V%03d_%s" % (n, s[0]),) + s[1:] for s in spots], "props": props}
    return out


def view_object(n, v):
    children = []
    for name, label, (x, y, w, h), binds in v["spots"]:
        children.append(obj(name, size=[w, h], pos=[x, y], image={"tint": [1, 1, 1, 0]}, button=binds))
    for name, label, (x, y, w, h) in v["props"]:
        children.append(obj(name, size=[w, h], pos=[x, y],
                            image={"picture": "rooms/%s.png" % name.lower(), "raycast": False}))
    return obj("View%03d" % n, size=[VIEW_W, VIEW_H], pos=[STEP * (n - 1), 0],
               image={"picture": "rooms/view%03d.png" % n}, children=children)


def build(scene):
    if scene != "veskroom1":
        return {}
    views = layout()
    strip = obj("PanelRooms", size=[VIEW_W, VIEW_H], pos=[0, 0],
                children=[view_object(n, views[n]) for n in range(1, VIEWS + 1)])
    fields = {"PanelRooms": "Canvas/PanelRooms", "PanelItems": "Canvas/CloseUp/PanelItems",
              "MIZU1": CONTROLLER + "/MIZU1"}
    for n in range(1, 11):
        fields["Waku%d" % n] = "Canvas/ItemBar/Slot%d/Waku%d" % (n, n)
    props = {"Kesi%d" % k: "Canvas/PanelRooms/View%03d/Kesi%d" % (view, k) for k, (view, _) in PROPS.items()}
    controller = obj("RoomController", children=[
        obj("MIZU1", components=[{"type": "AudioSource", "fields": {"clip": "audio/se20.ogg", "loop": True, "ambient": True}}])],
        components=[{"type": "MovesVesk", "fields": fields}, {"type": "ImageDelVesk", "fields": props}])
    return {"canvas": [strip, controller]}

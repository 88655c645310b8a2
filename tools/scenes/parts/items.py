"""The inventory bar and the close-up strip of the room scene.

Canvas/CloseUp holds the strip PanelItems with the 41 close-up pages ITEM1_1 .. ITEM10_12:
page k lies at -2500 k on the strip, so it is in view when the strip is at 2500 k, and the
strip starts closed at -2500. Canvas/ItemBar holds the ten slots (Slot<n>: the tap, with
the frame Waku<n>, the slot picture Item<n> and, for items 1, 5, 8 and 9, the overlay
Icon<n>_1 inside the picture so that it is seen only with it) and the OpenItem control.

Pages of one item are linked in rings (Next / Prev) only where no page of the ring holds
a spot that could be reached out of turn: item 9's last two forms and item 10's back side
with item 5 inside are rings of their own, entered only through the flags (OpenItem9,
Item6use1vesk, Idou01vesk, Item5use1vesk). Next calls the viewer's page operation and
Prev the room controller's identical one, so both families are on the page.
"""
import renders
import room_plan
from common import STRIP_STEP, bind, label, localizer, obj

STEP = STRIP_STEP
PAGE_W, PAGE_H = 1080, 1560
CLOSEUP_Y = 120
VIEWER = "Canvas/CloseUp"
BAR = "Canvas/ItemBar"
CONTROLLER = "Canvas/RoomController"

PAGES = ["ITEM%d_%d" % (i, j) for i, count in
         [(1, 3), (2, 3), (3, 3), (4, 3), (5, 3), (6, 3), (7, 3), (8, 4), (9, 4), (10, 12)] for j in range(1, count + 1)]

# What each page shows, from the room's plan (content/DESIGN.md).
TITLES = room_plan.PAGES

RINGS = [["ITEM%d_%d" % (i, j) for j in range(1, 4)] for i in range(1, 8)] + [
    ["ITEM8_1", "ITEM8_2", "ITEM8_3", "ITEM8_4"],
    ["ITEM9_1", "ITEM9_2"],
    ["ITEM9_3", "ITEM9_4"],
    ["ITEM10_1", "ITEM10_4", "ITEM10_5", "ITEM10_6", "ITEM10_7"],
    ["ITEM10_2", "ITEM10_8", "ITEM10_9"],
    ["ITEM10_3", "ITEM10_10", "ITEM10_11", "ITEM10_12"],
]


def room(op):
    return [bind("MovesVesk." + op, CONTROLLER)]


# Spots on pages that act: page -> [(spot, label, bindings)].
ACTIONS = {
    "ITEM8_1": [("Item8use2vesk", "Prepare", room("Item8use2vesk"))],
    "ITEM9_1": [("Item6use1vesk", "Use an item on it", room("Item6use1vesk"))],
    "ITEM9_3": [("Item9get2vesk", "Finish it", room("Item9get2vesk"))],
    "ITEM10_1": [("Idou01vesk", "Turn over", room("Idou01vesk"))],
    "ITEM10_2": [("Item5use1vesk", "Put an item in", room("Item5use1vesk")),
                 ("TurnBack", "Turn back", [bind("MoveAboutItemsVesk.ITEM10_1", VIEWER)])],
    "ITEM10_3": [("Item5get3vesk", "Take item 5 out", room("Item5get3vesk")),
                 ("TurnBack", "Turn back", [bind("MoveAboutItemsVesk.ITEM10_1", VIEWER)])],
}

# Rectangles in page units (centre x, centre y, width, height; y up from the page centre).
ACTION_RECTS = [(0, 60, 480, 300), (0, -330, 360, 160)]
# Below the top banner of the room scene (the top 170 units of the screen) and below the
# Menu button (canvas y 195..305), so that the two never overlap.
CLOSE_RECT = (420, 430, 180, 140)
PREV_RECT = (-380, -680, 240, 140)
NEXT_RECT = (380, -680, 240, 140)


def layout():
    """Every page: {name: {"title", "spots": [(name, label, rect, bindings)]}}."""
    links = {}
    for ring in RINGS:
        for i, p in enumerate(ring):
            links[p] = (ring[i - 1], ring[(i + 1) % len(ring)])
    assert sorted(links) == sorted(PAGES)
    out = {}
    for p in PAGES:
        spots = [(s, label, ACTION_RECTS[i], binds) for i, (s, label, binds) in enumerate(ACTIONS.get(p, []))]
        prev, nxt = links[p]
        spots.append(("Prev", "< " + prev, PREV_RECT, [bind("MovesVesk." + prev, CONTROLLER)]))
        spots.append(("Next", nxt + " >", NEXT_RECT, [bind("MoveAboutItemsVesk." + nxt, VIEWER)]))
        spots.append(("Close", "Close", CLOSE_RECT, [bind("ItemWakuVesk.ITEM_CLOSE", BAR)]))
        title = TITLES[p]
        out[p] = {"title": title, "spots": [("%s_%s" % (p, s[0]),) + s[1:] for s in spots]}
    return out


# The bar: ten slots across the bottom of the canvas, the OpenItem control under them.
BAR_H = 240
SLOT = 100
SLOT_Y = 50
OPEN_RECT = (0, -70, 360, 80)


def slot_x(n):
    return -540 + 54 + 108 * (n - 1)


def slot(n):
    picture = obj("Item%d" % n, size=[84, 84], image={"picture": renders.picture("items/item%d" % n), "raycast": False})
    if n in (1, 5, 8, 9):
        picture["children"] = [obj("Icon%d_1" % n, size=[84, 84],
                                   image={"picture": renders.picture("items/icon%d_1" % n), "raycast": False})]
    frame = obj("Waku%d" % n, size=[SLOT, SLOT], image={"tint": [1, 0.85, 0.2, 1], "raycast": False})
    return obj("Slot%d" % n, size=[SLOT, SLOT], pos=[slot_x(n), SLOT_Y], image={"tint": [0.2, 0.2, 0.25, 1]},
               button=[bind("ItemWakuVesk.ITEM%02dwaku" % n, BAR)], children=[frame, picture])


# Where a page's caption may lie, pixels from the page's top: under Close, above Prev / Next.
CAPTION_TOP = PAGE_H / 2 - (CLOSE_RECT[1] - CLOSE_RECT[3] / 2) + 20
CAPTION_BOTTOM = PAGE_H / 2 - (PREV_RECT[1] + PREV_RECT[3] / 2) - 20


def page_object(k, name, page):
    import writing  # here, not above: writing reads controls, which reads this module's bar
    children = [obj(s, size=[w, h], pos=[x, y], image={"tint": [1, 1, 1, 0]}, button=binds)
                for s, label, (x, y, w, h), binds in page["spots"]]
    key = writing.page_key(name)
    if key:
        children.append(writing.band(name + "_Writing", key, [rect for _, _, rect, _ in page["spots"]],
                                     CAPTION_TOP, CAPTION_BOTTOM, (PAGE_W, PAGE_H)))
    # The page on the canvas is the open close-up: Escape closes it as its Close spot does.
    return obj(name, size=[PAGE_W, PAGE_H], pos=[-STEP * k, 0], image={"picture": renders.picture("items/" + name.lower())},
               escape=[bind("ItemWakuVesk.ITEM_CLOSE", BAR)], children=children)


def build(scene):
    if scene != "veskroom1":
        return {}
    pages = layout()
    strip = obj("PanelItems", size=[PAGE_W, PAGE_H], pos=[-STEP, 0],
                children=[page_object(k, p, pages[p]) for k, p in enumerate(PAGES)])
    closeup = obj("CloseUp", size=[PAGE_W, PAGE_H], pos=[0, CLOSEUP_Y], children=[strip],
                  components=[{"type": "MoveAboutItemsVesk", "fields": {"PanelItems": VIEWER + "/PanelItems"}}])
    open_item = obj("OpenItem", size=list(OPEN_RECT[2:]), pos=list(OPEN_RECT[:2]), image={"tint": [0.3, 0.5, 0.8, 1]},
                    label=label("look", 30, [1, 1, 1, 1]), components=[localizer("look")],
                    button=[bind("MoveAboutItemsVesk.OpenItem%d" % n, VIEWER) for n in range(1, 11)])
    waku = {"Waku%d" % n: BAR + "/Slot%d/Waku%d" % (n, n) for n in range(1, 11)}
    waku["PanelItems"] = VIEWER + "/PanelItems"
    icons = {"Item%d" % n: BAR + "/Slot%d/Item%d" % (n, n) for n in range(1, 11)}
    overlays = {"Icon%d_1" % n: BAR + "/Slot%d/Item%d/Icon%d_1" % (n, n, n) for n in (1, 5, 8, 9)}
    bar = obj("ItemBar", size=[1080, BAR_H], anchor=[0.5, 0], pos=[0, BAR_H / 2],
              image={"tint": [0.08, 0.08, 0.1, 1]}, children=[slot(n) for n in range(1, 11)] + [open_item],
              components=[{"type": "ItemWakuVesk", "fields": waku}, {"type": "IconShowDelVesk", "fields": icons},
                          {"type": "ItemIconVesk", "fields": overlays}])
    return {"canvas": [closeup, bar]}

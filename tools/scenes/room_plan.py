"""The plan of the study: model objects, cameras, and every view's state and buttons.

One table read by the scene builder (tools/scenes/parts/rooms.py) and, through its JSON
export tools/art/room/views.json, by the renderer. Run this file to rewrite the export
and the view table of content/DESIGN.md:

    /usr/bin/python3 tools/scenes/room_plan.py            # write both
    /usr/bin/python3 tools/scenes/room_plan.py --check    # exit 1 when either is stale

A button is (operation, object): the operation is a room-controller operation
("Idou22vesk", "STAGE003") or "Class.Operation" for another component; the object is
the model object whose visible extent is the button's rectangle. Back and the turn
arrows are drawn by the game and cover no object.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
EXPORT = os.path.join(ROOT, "tools", "art", "room", "views.json")
DESIGN = os.path.join(ROOT, "content", "DESIGN.md")
TABLE_BEGIN = "<!-- view table: written by tools/scenes/room_plan.py -->"
TABLE_END = "<!-- end of view table -->"

VIEWS = 210
WALLS = [1, 25, 45, 65]  # north, east, south, west; turning right goes to the next

# Model objects: name -> (what it is, its states; the first is the state at a new game).
OBJECTS = {
    # north wall
    "exit_door": ("the study's oak door to the hall, iron-bound", ("shut", "open")),
    "door_socket": ("round owl-shaped recess in the door at eye height", ("empty", "medallion")),
    "socket_ring": ("ring of five carved shapes round the socket, lit by the set stone", ("dark", "lit")),
    "door_keyhole": ("the door's big keyhole; seen from the open doorway", ("plain",)),
    "niche": ("arched wall niche beside the door", ("candle", "empty")),
    "altar": ("brass candle stand on a little marble side table", ("bare", "candle", "lit", "drips")),
    "console_table": ("narrow table under the four clocks", ("plain",)),
    "box_1": ("walnut box on the console table; lock 1: four digit wheels", ("shut", "open")),
    "diary": ("grandfather's leather diary on the console table (saves the game)", ("plain",)),
    "wall_clocks": ("four small clocks in a row above the console, stopped", ("stopped",)),
    "portrait": ("oil portrait of Tobias Wren with a telescope", ("plain",)),
    "cobweb_stand": ("prop Kesi2: dust sheet over the candle stand, gone once a candle is placed", ("shown",)),
    "shadow_corner": ("prop Kesi3: deep shadow over the stand's corner, gone once the candle burns", ("shown",)),
    # east wall
    "window": ("tall sash window, frost outside, snowy garden", ("shut", "open")),
    "window_latch": ("brass window latch with a keyhole", ("locked", "open")),
    "sideboard": ("sideboard holding boxes 3 and 4, drawer 1 in its front", ("plain",)),
    "box_3": ("tin cash box; lock 3: four digit wheels, a lamp symbol on its plate", ("shut", "open")),
    "box_4": ("steel box with a cable to the machine; lock 4: three digit wheels", ("shut", "open")),
    "drawer_1": ("the sideboard's top drawer", ("clasp_key", "empty")),
    "socket": ("wall lamp with pierced brass shade; its bulb holder is empty", ("empty", "lit")),
    "dark_lamp": ("prop Kesi1: the wall lamp's shade dark, gone once the bulb burns", ("shown",)),
    "machine": ("telegraph printer on a stand: tape reel, two terminals, a lamp", ("idle", "sputter", "running")),
    "machine_terminals": ("the machine's two brass terminals for the dynamo", ("plain",)),
    "machine_lamp": ("BATT: the machine's little red lamp, blinks while it runs", ("blinking",)),
    "ticker_tape": ("paper tape the running machine prints: groups of dots", ("printed",)),
    "almanacs": ("row of star almanacs on a bracket shelf", ("plain",)),
    # south wall
    "painting": ("oil painting: this house at night in snow, nine windows", ("plain", "torchlit")),
    "desk": ("writing desk with a green blotter; drawer 2 in it", ("plain",)),
    "drawer_2": ("the desk's drawer", ("half_and_bulb", "empty")),
    "chest": ("iron-bound sea chest; its lid tied by a rope that runs into the floor", ("shut", "open", "empty")),
    "chest_lid": ("the chest's lid", ("shut", "open")),
    "rope": ("prop Kesi4: the taut rope over the chest lid, gone when the sluice drains", ("shown",)),
    "cupboard": ("tall corner cupboard with a hook clasp; box 2 and a key half inside", ("clasped", "open", "half_taken")),
    "clasp": ("the cupboard's hook clasp, opened with the clasp key", ("shut", "open")),
    "box_2": ("painted box in the cupboard; lock 2: nine switches in three rows", ("shut", "open")),
    "stove": ("cold iron stove", ("cold",)),
    "armchair": ("the armchair you woke in, a book on the seat", ("plain",)),
    "globe": ("terrestrial globe on a stand", ("plain",)),
    # west wall
    "panels": ("five carved oak panels over a hidden alcove", ("up", "falling", "gone")),
    "panel_1": ("PANEL1: first panel, an overlay that falls in sequence 1", ("shown",)),
    "panel_2": ("PANEL2", ("shown",)),
    "panel_3": ("PANEL3", ("shown",)),
    "panel_4": ("PANEL4", ("shown",)),
    "panel_5": ("PANEL5", ("shown",)),
    "panels_prop": ("prop Kesi5: the panels on the west wall, gone after sequence 1", ("shown",)),
    "shelf_bar": ("prop Kesi6: oak bar across the shelf's doors, falls with the panels", ("shown",)),
    "cabinet": ("wall cabinet in the alcove; lock 5: four shape wheels marked with the seasons", ("shut", "open")),
    "panel_keyhole": ("a wax-sealed keyhole in the alcove's back (red herring for the candle)", ("sealed",)),
    "shelf": ("glass-fronted bookshelf beside the panels", ("barred", "shut", "open")),
    "shelf_slot": ("a slot in the shelf's top compartment", ("torch", "empty")),
    "shelf_socket": ("shank-shaped socket beside the slot", ("empty", "shank")),
    "shelf_compartment": ("secret compartment opened by the shank", ("shut", "open")),
    "compartment_shut": ("prop Kesi8: the compartment's front on view 51, gone once opened", ("shown",)),
    "shelf_lower": ("the shelf's lower doors", ("shut",)),
    "shelf_keyhole": ("a wax-sealed keyhole in the lower doors (red herring for the candle)", ("sealed",)),
    "mirror": ("tall dark mirror; a catch behind the glass shows in candle light", ("dark", "lit")),
    "mirror_catch": ("the brass catch seen through the lit mirror", ("plain",)),
    "statue": ("stone owl on a plinth; its breast has a round hollow", ("waiting", "answered")),
    "plinth_dial": ("lock 7: five shape wheels and a pull in the owl's opened plinth; it unbolts the door", ("shut",)),
    "statue_eyes": ("prop Kesi7: the owl's dull eyes, gone once the medallion wakes it", ("shown",)),
    "trapdoor": ("floor trapdoor before the panels; its bolt is in the cabinet", ("bolted", "unbolted", "ladder")),
    "trapdoor_lid": ("the trapdoor's lid and iron ring", ("shut", "open")),
    "ladder": ("HASHIGO: the ladder overlay that slides down in sequence 2", ("shown",)),
    "sampler": ("embroidered sampler of the four seasons", ("plain",)),
    # cellar and the passage beyond its door
    "cellar_door": ("iron door in the cellar; lock 6: three digit wheels", ("shut", "open")),
    "barrels": ("rack of ten numbered barrels, three chalk-marked", ("plain",)),
    "passage": ("the passage beyond the cellar door, toward the sluice", ("plain",)),
    "hall": ("the lit hall seen through the open door", ("plain",)),
    "cellar_stairs": ("stone stairs up to the garden hatch, beyond the cellar door", ("plain",)),
    "lever_arm": ("the sluice lever in the passage", ("up", "down")),
    "sluice_motor": ("the sluice's small motor with an empty lamp holder", ("plain",)),
    "basin": ("cistern basin under the sluice; a blue stone at its bottom", ("full", "drained_stone", "drained")),
    "opening": ("drain channel behind the lever", ("dry", "water")),
}

# Items: n -> (code name, what it is, where it lies, what it does).
ITEMS = {
    1: ("candle", "a beeswax candle; lit in its second form",
        "the niche by the door (view 100)",
        "placed on the stand and lit with the matches; the lit candle shows the catch behind the mirror"),
    2: ("matchbox", "a box of long matches", "box 3 (view 12)", "lights the candle on the stand"),
    3: ("pocket_torch", "a brass pocket torch", "the shelf's slot (view 88)",
        "shows the under-drawing of the painting; or, with the dynamo wound, drives the sluice motor"),
    4: ("light_bulb", "a clear light bulb", "box 4 (view 16); a blackened spare in drawer 2",
        "lights the wall lamp, which powers box 3's catch and throws its numbers on the wall"),
    5: ("key_shank", "the shank of a key in two halves that screw together",
        "left half in drawer 2 (view 76), right half in the cupboard (view 98)",
        "fitted into the key bow it makes the window key; or, in the shelf's socket, opens the compartment"),
    6: ("sluice_stone", "a blue glass stone", "the drained basin in the passage (view 38)",
        "set into the medallion"),
    7: ("clasp_key", "a little hook key", "drawer 1 (view 34)", "opens the cupboard's clasp"),
    8: ("dynamo", "a hand dynamo with a folding crank; wound in its second form", "box 1 (view 4)",
        "wound in its close-up, it runs the machine (which powers box 4) or the sluice motor"),
    9: ("medallion", "an owl medallion with an empty setting", "box 2 (view 8)",
        "with the stone set and clasped it fits the door's socket (lock 7 then turns) and wakes the owl"),
    10: ("key_bow", "the ornate bow of a key, engraved, with a socket for a shank", "the chest (view 109)",
         "with the shank fitted it opens the window latch; it also turns in the door's keyhole"),
}

# Close-up pages: name -> what the page shows (the spots on pages are in parts/items.py).
PAGES = {
    "ITEM1_1": "the candle, unlit", "ITEM1_2": "the candle, lit", "ITEM1_3": "the candle's base: stamped T.W.",
    "ITEM2_1": "the matchbox", "ITEM2_2": "its label: a match works, Lantern Lane 37 (red herring)",
    "ITEM2_3": "the box pushed open: three matches",
    "ITEM3_1": "the torch", "ITEM3_2": "its lens", "ITEM3_3": "its cap: 'to Tobias, 1889'",
    "ITEM4_1": "the bulb", "ITEM4_2": "both bulbs: the good one and the blackened spare",
    "ITEM4_3": "the bulb's brass cap",
    "ITEM5_1": "one half of the shank", "ITEM5_2": "the shank, both halves screwed together",
    "ITEM5_3": "the joint of the shank: an owl mark",
    "ITEM6_1": "the blue stone", "ITEM6_2": "the stone against the light", "ITEM6_3": "its cut back",
    "ITEM7_1": "the hook key", "ITEM7_2": "its hook", "ITEM7_3": "its ring: a tag 'cupboard'",
    "ITEM8_1": "the dynamo, crank folded (spot: wind it)", "ITEM8_2": "the dynamo wound: its needle up",
    "ITEM8_3": "the dynamo's maker plate", "ITEM8_4": "the wound dynamo from the side",
    "ITEM9_1": "the medallion: empty setting (spot: set the stone)", "ITEM9_2": "the medallion's back: an owl",
    "ITEM9_3": "the stone lying loose in the setting (spot: close the claws)",
    "ITEM9_4": "the finished medallion, the stone clasped",
    "ITEM10_1": "the key bow, front (spot: turn over)", "ITEM10_2": "the bow's back: an empty socket (spots: fit the shank, turn back)",
    "ITEM10_3": "the bow's back with the shank: a whole key (spots: pull the shank, turn back)",
    "ITEM10_4": "engraving: the house and a comet", "ITEM10_5": "engraving: an owl over the door",
    "ITEM10_6": "engraving: the cellar passage and the sluice", "ITEM10_7": "engraving: 'who opens all, keeps all'",
    "ITEM10_8": "the empty socket, close", "ITEM10_9": "the socket's thread and a maker's mark",
    "ITEM10_10": "the whole key, its bit", "ITEM10_11": "the whole key, its wards",
    "ITEM10_12": "the whole key beside the window latch's outline",
}

# Locks: class -> (view, model object, what its symbols are).
LOCKS = {
    "Veskbox1Answer": (3, "box_1", "four digit wheels 0-9"),
    "Veskbox2Answer": (7, "box_2", "nine switches in three rows, off/on"),
    "Veskbox3Answer": (11, "box_3", "four digit wheels 0-9"),
    "Veskbox4Answer": (15, "box_4", "three digit wheels 0-9"),
    "Veskbox5Answer": (53, "cabinet", "four shape wheels (circle, triangle, square, star), marked spring, summer, autumn, winter"),
    "Veskbox6Answer": (61, "cellar_door", "three digit wheels 0-9"),
    "Veskbox7Answer": (80, "plinth_dial", "five shape wheels (circle, triangle, square, star)"),
}
SEQUENCES = {"Anime1": 64, "PANELS": 52, "Anime2": 56, "HASHIGO": 58, "BATT": 83}
ENDINGS = {"GameEnding1": 101, "GameEnding2": 21, "GameEnding3": 90}
# Props that progress takes away: Kesi number -> (view, model object).
PROPS = {1: (25, "dark_lamp"), 2: (1, "cobweb_stand"), 3: (1, "shadow_corner"), 4: (45, "rope"),
         5: (65, "panels_prop"), 6: (65, "shelf_bar"), 7: (65, "statue_eyes"), 8: (51, "compartment_shut")}

# Pictures laid over a view that the game shows, hides or moves: view -> [(scene name, model object)].
OVERLAYS = {52: [("PANEL%d" % i, "panel_%d" % i) for i in range(1, 6)], 58: [("HASHIGO", "ladder")],
            83: [("BATT", "machine_lamp")]}
for k, (view, o) in PROPS.items():
    OVERLAYS.setdefault(view, []).append(("Kesi%d" % k, o))

# Cameras: name -> (place, what it frames). Views that differ only by state share one.
CAMERAS = {
    "north_wall": ("study", "the north wall from the room's centre"),
    "east_wall": ("study", "the east wall"), "south_wall": ("study", "the south wall"),
    "west_wall": ("study", "the west wall"),
    "box_1": ("console table", "box 1 from above"), "box_1_inside": ("console table", "into box 1"),
    "box_2": ("cupboard", "box 2 on its cupboard shelf"), "box_2_inside": ("cupboard", "into box 2"),
    "box_3": ("sideboard", "box 3"), "box_3_inside": ("sideboard", "into box 3"),
    "box_4": ("sideboard", "box 4 and its cable"), "box_4_inside": ("sideboard", "into box 4"),
    "window": ("east wall", "the window and its latch"), "socket": ("east wall", "the wall lamp and the wall beside it"),
    "altar": ("north wall", "the candle stand"), "drawer_1": ("sideboard", "into drawer 1"),
    "sluice": ("passage", "the sluice lever, its motor and the basin"), "drain": ("passage", "the drain channel"),
    "exit_door": ("north wall", "the door, its socket and dial"), "painting": ("south wall", "the painting"),
    "alcove": ("west wall", "the panels and the shelf beside them"), "cabinet": ("alcove", "the cabinet and lock 5"),
    "trapdoor": ("west wall", "the trapdoor from above"), "cellar": ("cellar", "the cellar, its door and barrels"),
    "mirror": ("west wall", "the mirror"), "drawer_2": ("desk", "into drawer 2"), "statue": ("west wall", "the owl"),
    "machine": ("east wall", "the machine"), "shelf": ("alcove", "the shelf's top compartment"),
    "shelf_lower": ("alcove", "the shelf's lower doors"), "cupboard": ("south wall", "the open cupboard"),
    "niche": ("north wall", "the niche"), "chest": ("south wall", "the chest"),
}


def v(camera, title, state=None, buttons=(), back=None):
    return {"camera": camera, "title": title, "state": dict(state or {}), "buttons": list(buttons), "back": back}


# Views 1 .. 110 that the rules name, plus the places around them.
PLACE_VIEWS = {
    1: v("north_wall", "North wall: the door, the niche, the candle stand, the clocks",
         buttons=[("Idou12vesk", "exit_door"), ("Idou22vesk", "niche"), ("Idou07vesk", "altar"),
                  ("STAGE003", "box_1"), ("Save", "diary")]),
    3: v("box_1", "Box 1, shut: four digit wheels", {"box_1": "shut"}, back=1),
    5: v("box_1", "Box 1 open", {"box_1": "open"}, [("Idou02vesk", "box_1")], back=1),
    4: v("box_1_inside", "In box 1: the dynamo", {"box_1": "open"}, [("Item8get1vesk", "dynamo")], back=5),
    6: v("box_1_inside", "In box 1: empty", {"box_1": "open"}, back=5),
    7: v("box_2", "Box 2, shut: nine switches", {"box_2": "shut"}, back=("Idou21vesk",)),
    9: v("box_2", "Box 2 open", {"box_2": "open"}, [("Idou03vesk", "box_2")], back=("Idou21vesk",)),
    8: v("box_2_inside", "In box 2: the medallion", {"box_2": "open"}, [("Item9get1vesk", "medallion")], back=9),
    10: v("box_2_inside", "In box 2: empty; a sketch of the wound dynamo in its bottom", {"box_2": "open"},
          [("Item8get2trum", "box_2_sketch")], back=9),
    11: v("box_3", "Box 3, shut: four digit wheels, a lamp on its plate", {"box_3": "shut"}, back=25),
    13: v("box_3", "Box 3 open", {"box_3": "open"}, [("Idou04vesk", "box_3")], back=25),
    12: v("box_3_inside", "In box 3: the matches", {"box_3": "open"}, [("Item2get1vesk", "matchbox")], back=13),
    14: v("box_3_inside", "In box 3: empty", {"box_3": "open"}, back=13),
    15: v("box_4", "Box 4, shut: three digit wheels, a cable to the machine", {"box_4": "shut"}, back=25),
    17: v("box_4", "Box 4 open", {"box_4": "open"}, [("Idou05vesk", "box_4")], back=25),
    16: v("box_4_inside", "In box 4: the bulb", {"box_4": "open"}, [("Item4get1vesk", "light_bulb")], back=17),
    18: v("box_4_inside", "In box 4: empty", {"box_4": "open"}, back=17),
    21: v("window", "The window open on the snowy garden", {"window": "open", "window_latch": "open"},
          [("GameEnding2", "window")], back=25),
    22: v("window", "The window, its latch locked", {"window": "shut"}, [("Item10use1vesk", "window_latch")], back=25),
    23: v("socket", "The wall lamp: no bulb", {"socket": "empty"}, [("Item4use1vesk", "socket")], back=25),
    24: v("socket", "The wall lamp lit: its shade throws four numerals on the wall", {"socket": "lit"}, back=25),
    25: v("east_wall", "East wall: the window, the sideboard, the lamp, the machine",
          buttons=[("STAGE022", "window"), ("STAGE011", "box_3"), ("STAGE015", "box_4"),
                   ("Idou08vesk", "drawer_1"), ("Idou06vesk", "socket"), ("Idou18vesk", "machine")]),
    28: v("altar", "The candle stand, bare", {"altar": "bare"}, [("Item1use1vesk", "altar")], back=1),
    29: v("altar", "The candle on the stand, unlit", {"altar": "candle"}, [("Item2use1vesk", "altar")], back=1),
    30: v("altar", "The candle burning on the stand", {"altar": "lit"}, [("Item1get2vesk", "candle")], back=1),
    31: v("altar", "The stand again: only drips of wax", {"altar": "drips"}, back=1),
    34: v("drawer_1", "Drawer 1: the hook key", {"drawer_1": "clasp_key"}, [("Item7get1vesk", "clasp_key")], back=25),
    35: v("drawer_1", "Drawer 1: empty", {"drawer_1": "empty"}, back=25),
    37: v("sluice", "The sluice: lever up, basin full", {"lever_arm": "up", "basin": "full"},
          [("Idou09vesk", "lever_arm"), ("Item3use2trum", "sluice_motor")], back=90),
    38: v("sluice", "The sluice: lever down, basin drained, a blue stone", {"lever_arm": "down", "basin": "drained_stone"},
          [("Item6get1vesk", "sluice_stone"), ("Idou11vesk", "opening")], back=90),
    39: v("sluice", "The sluice: lever down, basin drained", {"lever_arm": "down", "basin": "drained"},
          [("Idou11vesk", "opening")], back=90),
    40: v("drain", "The drain channel: the cistern's water running away", {"opening": "water"},
          [("MizuPlay", "opening")], back=("MizuStop", "Idou10vesk")),
    41: v("exit_door", "The door: an empty owl socket in a ring of carvings", {"door_socket": "empty"},
          [("Item9use1vesk", "door_socket")], back=1),
    43: v("exit_door", "The door: the medallion in its socket, five shapes lit round it",
          {"door_socket": "medallion", "socket_ring": "lit"}, back=1),
    45: v("south_wall", "South wall: the painting, the desk, the chest, the cupboard",
          buttons=[("STAGE046", "painting"), ("Idou16vesk", "drawer_2"), ("Idou23vesk", "chest"),
                   ("Idou21vesk", "cupboard")]),
    46: v("painting", "The painting: the house at night, some windows lit", {"painting": "plain"},
          [("Item3use1vesk", "painting")], back=45),
    47: v("painting", "The painting in torch light: a drawing under the paint", {"painting": "torchlit"}, back=46),
    51: v("alcove", "The alcove open: the cabinet, the shelf, a sealed keyhole", {"panels": "gone", "shelf": "shut"},
          [("Idou14vesk", "cabinet"), ("Idou20vesk", "shelf"), ("Item1use2vesk", "panel_keyhole")], back=65),
    52: v("alcove", "The panels falling one by one", {"panels": "falling", "shelf": "shut"}, back=65),
    53: v("cabinet", "The cabinet, shut: four shape wheels marked with the seasons", {"cabinet": "shut"}, back=51),
    54: v("cabinet", "The cabinet open: the trapdoor's bolt drawn", {"cabinet": "open"}, back=53),
    55: v("trapdoor", "The trapdoor, bolted", {"trapdoor": "bolted"}, back=65),
    56: v("trapdoor", "The trapdoor, unbolted", {"trapdoor": "unbolted"}, [("VeskAmime2.Anime2", "trapdoor_lid")], back=65),
    58: v("trapdoor", "The trapdoor open, the ladder sliding down", {"trapdoor": "ladder", "trapdoor_lid": "open"}, back=65),
    59: v("trapdoor", "The ladder down into the cellar", {"trapdoor": "ladder", "trapdoor_lid": "open"},
          [("STAGE061", "ladder")], back=65),
    60: v("alcove", "The panel wall, shut; the shelf barred", {"panels": "up", "shelf": "barred"}, back=65),
    61: v("cellar", "The cellar: the iron door, the barrels", {"cellar_door": "shut"}, back=59),
    63: v("mirror", "The mirror, dark", {"mirror": "dark"}, [("Item1use3vesk", "mirror")], back=65),
    64: v("mirror", "The mirror in candle light: a catch behind the glass", {"mirror": "lit"},
          [("VeskAmime1.Anime1", "mirror_catch")], back=63),
    65: v("west_wall", "West wall: the panels, the shelf, the mirror, the owl, the trapdoor",
          buttons=[("Idou13vesk", "panels"), ("Idou13vesk", "shelf"), ("STAGE063", "mirror"),
                   ("Idou17vesk", "statue"), ("Idou15vesk", "trapdoor")]),
    76: v("drawer_2", "Drawer 2: a half of a key shank, a blackened bulb", {"drawer_2": "half_and_bulb"},
          [("Item5get1vesk", "key_shank"), ("Item4get2trum", "spare_bulb")], back=45),
    77: v("drawer_2", "Drawer 2: empty", {"drawer_2": "empty"}, back=45),
    79: v("statue", "The owl, its breast hollow", {"statue": "waiting"}, [("Item9use2vesk", "statue")], back=65),
    80: v("statue", "The owl awake: its plinth open on five shape wheels", {"statue": "answered"}, back=65),
    81: v("machine", "The machine, silent", {"machine": "idle"}, [("Item8use1vesk", "machine_terminals")], back=25),
    82: v("machine", "The machine sputters and stops", {"machine": "sputter"}, back=81),
    83: v("machine", "The machine running, printing its tape", {"machine": "running"}, back=25),
    86: v("shelf_lower", "The shelf's lower doors, a sealed keyhole", {"shelf_lower": "shut"},
          [("Item1use4vesk", "shelf_keyhole")], back=51),
    87: v("shelf", "The shelf's top: a slot, closed", {"shelf_slot": "torch"},
          [("Idou19vesk", "shelf_slot"), ("STAGE086", "shelf_lower")], back=51),
    88: v("shelf", "The slot open: a torch, a shank-shaped socket", {"shelf_slot": "torch"},
          [("Item3get1vesk", "pocket_torch"), ("Item5use2vesk", "shelf_socket")], back=51),
    89: v("shelf", "The compartment open: grandfather's letters", {"shelf_compartment": "open", "shelf_socket": "shank"},
          [("STAGE086", "shelf_lower")], back=51),
    90: v("cellar", "The cellar door open: stairs up, the passage to the sluice", {"cellar_door": "open"},
          [("GameEnding3", "cellar_stairs"), ("Idou10vesk", "passage")], back=61),
    97: v("cupboard", "The cupboard, clasped", {"cupboard": "clasped"}, [("Item7use1vesk", "clasp")], back=45),
    98: v("cupboard", "The cupboard open: a half of a key shank, box 2", {"cupboard": "open"},
          [("Item5get2vesk", "key_shank"), ("STAGE007", "box_2")], back=45),
    99: v("cupboard", "The cupboard open: box 2", {"cupboard": "half_taken"}, [("STAGE007", "box_2")], back=45),
    100: v("niche", "The niche: a candle", {"niche": "candle"}, [("Item1get1vesk", "candle")], back=1),
    101: v("exit_door", "The door open on the hall", {"exit_door": "open"},
           [("GameEnding1", "hall"), ("Item10use2trum", "door_keyhole")], back=1),
    102: v("niche", "The niche: empty", {"niche": "empty"}, back=1),
    103: v("chest", "The chest, shut", {"chest": "shut"}, [("LRbox1vesk", "chest_lid")], back=45),
    109: v("chest", "The chest open: the key bow", {"chest": "open"}, [("Item10get1vesk", "key_bow")], back=45),
    110: v("chest", "The chest open: empty", {"chest": "empty"}, back=45),
}

# Closer looks: (key, parent view or key, object tapped on the parent, title, what it shows,
# kind, setting the picture renders or None). Numbered in this order into the free views.
LOOKS = [
    # clues
    ("clocks", 1, "wall_clocks", "The four clocks", "four clocks, each stopped at an hour; a brass plate 'box'", "clue", "Veskbox1Answer"),
    ("box_1_lid", 3, "box_1_lid", "Box 1's lid", "four little clock faces without hands", "clue", None),
    ("box_2_lid", 7, "box_2_lid", "Box 2's lid", "a painted house front with nine blank windows", "clue", None),
    ("wall_numerals", 24, "wall_numerals", "The numerals on the wall", "four numerals thrown by the shade, mirror-wise", "clue", "Veskbox3Answer"),
    ("box_3_plate", 11, "box_3_plate", "Box 3's plate", "a lamp symbol and 'no light, no lock'", "clue", None),
    ("tape", 83, "ticker_tape", "The tape", "three groups of dots with gaps between", "clue", "Veskbox4Answer"),
    ("box_4_plate", 15, "box_4_plate", "Box 4's plate", "a lightning bolt and three empty squares", "clue", None),
    ("sampler", 65, "sampler", "The sampler", "spring, summer, autumn, winter, each stitched with a shape", "clue", "Veskbox5Answer"),
    ("cabinet_plate", 53, "cabinet_crest", "The cabinet's crest", "each wheel carries a season sign: spring, summer, autumn, winter from left to right", "clue", None),
    ("barrels", 61, "barrels", "The barrels", "ten barrels numbered 0-9; three carry chalk tallies of one, two and three strokes", "clue", "Veskbox6Answer"),
    ("cellar_door_plate", 61, "cellar_door_plate", "The cellar door's plate", "'count the casks as the cellarman did'", "clue", None),
    ("socket_ring", 43, "socket_ring", "The ring round the socket", "five shapes glow round the medallion, each with one to five notches", "clue", "Veskbox7Answer"),
    ("owl_eyes", 80, "statue_head", "The owl's eyes", "the owl's eyes glow blue like the stone", "history", None),
    # history and story
    ("letter", 45, "desk_letter", "The letter on the desk", "grandfather's letter: the study is a puzzle; who opens all, keeps all", "story", None),
    ("letter_2", "letter", "next_page", "The letter, second sheet", "'the front door is the proper way out; the others are for the impatient'", "story", None),
    ("book", 45, "armchair", "The book on the armchair", "the book you fell asleep over: his star log", "history", None),
    ("portrait", 1, "portrait", "The portrait", "Tobias Wren, clockmaker, with a telescope and an owl", "history", None),
    ("portrait_plate", "portrait", "portrait_plate", "The portrait's plate", "'T. Wren, 1851-1932'", "history", None),
    ("globe", 45, "globe", "The globe", "a pin in the village; a ring drawn around the house", "red herring", None),
    ("stove", 45, "stove", "The stove", "cold ashes; a burnt scrap with half a date", "red herring", None),
    ("almanacs", 25, "almanacs", "The almanacs", "star almanacs 1880-1895, one missing", "red herring", None),
    ("almanac_gap", "almanacs", "almanac_gap", "The gap in the almanacs", "dust where 1889 stood (it is the book on the armchair)", "history", None),
    ("window_frost", 22, "window_pane", "The frosted pane", "snow on the garden, the coal hatch by the wall", "history", None),
    ("console_drawer", 1, "console_table", "Under the console", "a dropped glove, a ticket to the midnight service", "story", None),
    ("carpet", 65, "rug", "The carpet's pattern", "a border of owls and stars, sixteen of each (red herring)", "red herring", None),
    ("cellar_wall", 61, "cornerstone", "The cellar's cornerstone", "'laid 1825' (red herring for lock 6)", "red herring", None),
]

# One closer look under every view that only an action leads to, so that its own view
# operation has a button (the look's Back): key -> (parent view, object, title, what it shows).
UNDER = {
    4: ("box_1_straw", "The dynamo in its straw", "the crank folded, a tag 'wind me'"),
    6: ("box_1_lining", "Box 1's velvet lining", "a star map stitched in silver"),
    8: ("box_2_tray", "The medallion in its tray", "an owl with an empty setting for a stone"),
    10: ("box_2_corner", "Box 2's corner", "a maker's label: 'Wren & Son'"),
    12: ("box_3_bill", "The matches in box 3", "a matchbox on a folded bill"),
    14: ("box_3_floor", "Box 3's bottom", "a folded bill from the lamp maker"),
    16: ("box_4_cotton", "The bulb in its cotton", "a clear bulb"),
    18: ("box_4_cable", "Box 4's cable", "the cable runs to the machine's stand"),
    21: ("garden", "The garden from the window", "snow, footprints of a fox, the village lights"),
    23: ("bulb_holder", "The empty bulb holder", "a brass holder, its threads clean"),
    28: ("side_table", "The candle stand's spike", "a bare iron spike, a wax crust"),
    29: ("side_table", "The unlit candle", "the wick, dry and black"),
    30: ("side_table", "The flame", "a steady flame, the stand warm"),
    31: ("side_table", "The drips of wax", "three drips run down the stand"),
    34: ("drawer_1_floor", "The hook key", "a small hook key on a ring"),
    35: ("drawer_1_floor", "Drawer 1's floor", "pencil shavings, a button"),
    37: ("sluice_pipe", "The cistern pipe", "a lead pipe from the cistern, dripping"),
    38: ("sluice_pipe", "The cistern pipe", "the pipe, empty now"),
    39: ("sluice_pipe", "The cistern pipe", "the pipe, empty now"),
    40: ("drain_grate", "The drain's grate", "water swirling through an iron grate"),
    41: ("door_hinges", "The door's hinges", "heavy iron hinges, oiled"),
    43: ("door_socket", "The medallion in the door", "the stone glows softly in the socket"),
    47: ("painting", "The under-drawing", "an owl drawn over the door of the painted house"),
    52: ("alcove_floor", "A falling panel", "a panel tipping forward"),
    54: ("cabinet_inside", "Inside the cabinet", "the trapdoor's bolt rod and a note 'down, then out'"),
    55: ("trapdoor_lid", "The trapdoor's ring", "an iron ring, the bolt's end in the floor"),
    56: ("trapdoor_bolt", "The unbolted trapdoor", "the bolt drawn back; a draught from below"),
    58: ("ladder_rails", "The ladder's rails", "the ladder sliding in its rails"),
    60: ("panels", "The carved panels", "five panels, each with a star"),
    64: ("mirror_glass", "The catch behind the glass", "a brass catch on a wire that runs to the panels"),
    76: ("drawer_2_floor", "The half shank", "a threaded half of a key shank"),
    77: ("drawer_2_floor", "Drawer 2's floor", "ink stains and an old nib"),
    79: ("statue_base", "The owl's base", "'I wake for my own' cut in the stone"),
    81: ("tape_reel", "The tape reel", "a reel of blank paper tape"),
    82: ("machine", "The machine's dial", "the needle falls back to zero"),
    87: ("shelf_glass", "The shelf's glass doors", "star atlases behind the glass"),
    88: ("shelf_books", "The books by the slot", "a row of clock-making manuals"),
    89: ("shelf_books", "The books by the compartment", "a row of clock-making manuals"),
    97: ("cupboard_hinge", "The cupboard's hinge", "a brass hinge, polished by use"),
    98: ("cupboard_shelf", "The half shank", "the other threaded half"),
    99: ("cupboard_shelf", "Box 2 on its shelf", "the painted box, its switches in three rows"),
    100: ("niche_arch", "The candle", "a beeswax candle in the niche"),
    101: ("hall_lamp", "The hall lamp", "the hall's lamp burning; someone is waiting up"),
    102: ("niche_back", "The niche's back", "a soot ring and a scratched T.W."),
    103: ("chest_hasp", "The chest's hasp", "the rope knotted through the hasp, running down into the floor"),
    109: ("chest_lining", "The key bow", "an ornate bow in the chest"),
    110: ("chest_lining", "The empty chest", "a velvet lining with the bow's outline"),
}

# Further looks in families: pages read one after another (Next), or details of one thing.
STAR_LOG = ["the comet over the house, winter 1889", "the study built around the telescope",
            "the clocks set to the hours of the family's birthdays", "the owl carved for the door",
            "the cistern and the sluice dug under the cellar", "the key cut in three parts and hidden",
            "the boxes fitted with their little locks", "a note: the window for the impatient",
            "a note: the cellar for the frightened", "a note: the door for the one who finds everything"]
LETTERS = ["from his brother, 1890: about the comet", "from the lamp maker: the bill for the pierced shade",
           "from the village: thanks for the church clock", "to you, unsent: 'if you read this, you found the shelf'",
           "the deed of the house, folded in the last letter"]
FAMILIES = (
    [("star_log_%d" % (i + 1), "book" if i == 0 else "star_log_%d" % i, "star_log" if i == 0 else "next_page",
      "The star log, page %d" % (i + 1), text, "history", None) for i, text in enumerate(STAR_LOG)]
    + [("old_letter_%d" % (i + 1), 89 if i == 0 else "old_letter_%d" % i, "letters_bundle" if i == 0 else "next_page",
        "Letter %d" % (i + 1), text, "history", None) for i, text in enumerate(LETTERS)]
    + [("clock_%d" % (i + 1), "clocks", "clock_%d" % (i + 1), "Clock %d" % (i + 1),
        "clock %d close: its hands and a name plate" % (i + 1), "clue", "Veskbox1Answer") for i in range(4)]
    + [("season_%s" % s, "sampler", "sampler_" + s, "The sampler: %s" % s,
        "%s's corner: its stitched shape" % s, "clue", "Veskbox5Answer")
       for s in ("spring", "summer", "autumn", "winter")]
    + [("tally_%d" % (i + 1), "barrels", "barrel_tally_%d" % (i + 1), "A chalked barrel (%d)" % (i + 1),
        "the barrel with %d chalk stroke%s and its number" % (i + 1, "s" if i else ""), "clue", "Veskbox6Answer")
       for i in range(3)]
    + [
        ("portrait_telescope", "portrait", "portrait_telescope", "The telescope in the portrait", "its eyepiece points at the painting", "red herring", None),
        ("portrait_owl", "portrait", "portrait_owl", "The owl in the portrait", "the same owl as the statue", "history", None),
        ("chandelier", 65, "chandelier", "The chandelier", "brass arms, candles burnt down", "history", None),
        ("telescope", 25, "telescope", "The telescope by the window", "a brass telescope on a tripod", "history", None),
        ("eyepiece", "telescope", "telescope_eyepiece", "Through the telescope", "the church clock in the village at midnight", "story", None),
        ("floorboards", 55, "floorboards", "The floorboards", "scratches from the ladder's feet", "history", None),
        ("jars", 61, "jars", "The jars", "preserved plums, labelled 1931", "red herring", None),
        ("jar_label", "jars", "jar_label", "A jar's label", "'plums, the last summer' in a shaky hand", "history", None),
        ("coal", 61, "coal", "The coal heap", "coal under the garden hatch", "history", None),
        ("passage_wall", 90, "passage_wall", "The passage wall", "'dug 1825 for the brewery' scratched in the brick", "history", None),
        ("blotter", 45, "blotter", "The blotter", "mirror-written words: 'plums' (red herring)", "red herring", None),
        ("inkwell", "blotter", "inkwell", "The inkwell", "dried ink, a steel pen", "history", None),
        ("pen_tray", "blotter", "pen_tray", "The pen tray", "three pens and a brass owl clip", "history", None),
        ("hall_coats", 101, "exit_door", "The door's back", "coats on its pegs, your own scarf among them", "story", None),
        ("front_door", "hall_coats", "front_door", "The front door", "ajar; voices and snow outside", "story", None),
        ("machine_plate", 81, "machine_plate", "The machine's plate", "'Wren & Son, printing telegraph'", "history", None),
        ("chest_lid_inside", 109, "chest_lid", "Inside the chest's lid", "a painted ship in a storm", "history", None),
        ("cupboard_top", 97, "cupboard_top", "The cupboard's top", "old toys: a tin train, a top (red herring)", "red herring", None),
        ("mirror_frame", 63, "mirror_frame", "The mirror's frame", "carved owls and stars", "history", None),
        ("skylight", 45, "skylight", "The skylight", "snow sliding on the glass", "history", None),
        ("fox", "window_frost", "fox", "The fox in the garden", "a fox under the pear tree", "history", None),
        ("church", "fox", "church", "The village", "the church lit for the midnight service", "story", None),
        ("coat_pegs", "hall_coats", "coat_pegs", "The coat pegs", "grandfather's hat on its peg", "history", None),
        ("sluice_gauge", 37, "sluice_gauge", "The sluice gauge", "the water level at 'full'", "history", None),
        ("basin_coins", 39, "basin", "The basin's floor", "old coins among the stone (red herring)", "red herring", None),
        ("silver_tray", 25, "silver_tray", "The sideboard's tray", "a silver tray, two glasses", "history", None),
        ("shelf_bar_close", 60, "shelf", "The bar across the shelf", "an oak bar pinned to the panels' frame", "clue", None),
        ("umbrella_stand", 1, "umbrella_stand", "The umbrella stand", "a walking stick with an owl handle", "history", None),
        ("painting_label", 46, "painting_label", "The painting's label", "'Winter House, 1889'", "history", None),
        ("hall_pictures", "hall_coats", "hall_pictures", "Pictures in the hall", "the family at the door; one of them is you as a child", "story", None),
        ("globe_pin", "globe", "globe_pin", "The pin in the globe", "the village's name on a paper flag", "history", None),
        ("stove_scrap", "stove", "burnt_scrap", "The burnt scrap", "'...24 December' and the rest burnt", "red herring", None),
        ("sampler_border", "sampler", "sampler_border", "The sampler's border", "'E. Wren, aged 9'", "history", None),
        ("chandelier_chain", "chandelier", "chandelier_chain", "The chandelier's hook", "a brass owl holds the chain", "history", None),
        ("ladder_foot", 61, "ladder_foot", "The ladder's foot", "the ladder resting on the cellar floor", "history", None),
        ("window_sill", 22, "window_sill", "The window sill", "a key-shaped mark in the dust", "clue", None),
        ("telescope_cap", "telescope", "telescope_cap", "The telescope's cap", "'E.W.' scratched in it", "history", None),
        ("desk_photo", 45, "desk_photo", "The photograph on the desk", "grandfather and you under the pear tree", "story", None),
        ("rug_owl", "carpet", "rug_corner", "The carpet's corner", "one owl stitched with blue eyes", "red herring", None),
        ("ceiling", 1, "ceiling_stars", "The ceiling", "painted stars, the comet over the door", "history", None),
    ]
)
LOOKS = LOOKS + FAMILIES


def ops_of(view):
    return [op for op, _ in view["buttons"]]


def stage(n):
    return "STAGE%03d" % n


def plan():
    """All 210 views: {n: {"camera", "title", "state", "buttons": [(op, object)], "back", "kind", "clue"}}."""
    views = {n: dict(p, kind="place", clue=None, shows=p["title"]) for n, p in PLACE_VIEWS.items()}
    free = [n for n in range(1, VIEWS + 1) if n not in views]
    number = {}
    looks = [(k, parent, o, title, shows, kind, clue) for k, parent, o, title, shows, kind, clue in LOOKS]
    looks += [("under_%d" % p, p, o, title, shows, "detail", None) for p, (o, title, shows) in sorted(UNDER.items())]
    if len(looks) != len(free):
        raise SystemExit("%d closer looks for %d free views" % (len(looks), len(free)))
    for (key, *_), n in zip(looks, free):
        number[key] = n
    for key, parent, o, title, shows, kind, clue in looks:
        n, p = number[key], number.get(parent, parent)
        views[n] = {"camera": "look_" + key, "title": title, "state": {}, "buttons": [], "back": p,
                    "kind": kind, "clue": clue, "shows": shows}
        # The parent's button: the object tapped, or Next on a page read after another.
        same = [b for b in views[p]["buttons"] if b == (stage(n), o)]
        if not same:
            views[p]["buttons"].append((stage(n), o if not str(parent).startswith(("star_log_", "old_letter_")) else "next_page"))
    for i, w in enumerate(WALLS):
        views[w]["turns"] = (WALLS[(i - 1) % 4], WALLS[(i + 1) % 4])
    for n, lock in ((view, lock) for lock, (view, _, _) in LOCKS.items()):
        views[n]["lock"] = lock
    return views


def check(views):
    """Every view has a button or action leading to it, and every view operation a button."""
    assert sorted(views) == list(range(1, VIEWS + 1))
    offered = set()
    for n, view in views.items():
        offered.update(op for op in ops_of(view) if op.startswith("STAGE"))
        if isinstance(view["back"], int):
            offered.add(stage(view["back"]))
        offered.update(stage(t) for t in view.get("turns", ()))
        for op, o in view["buttons"]:
            if o not in OBJECTS and o not in ITEM_OBJECTS and o not in details(views):
                raise SystemExit("view %d: unknown object %s" % (n, o))
        objects = [o for _, o in view["buttons"]]
        if len(set(objects)) != len(objects):
            raise SystemExit("view %d: two buttons on one object" % n)
    missing = [n for n in range(1, VIEWS + 1) if stage(n) not in offered]
    if missing:
        raise SystemExit("view operations without a button: %s" % missing)


# The items where they lie, and two things that are taken without being an item of their own.
ITEM_OBJECTS = {name for name, *_ in ITEMS.values()} | {"spare_bulb", "box_2_sketch"}


def lock_objects(lock):
    """The model objects of a lock: its wheels (or switches) left to right, then its pull."""
    positions = {"Veskbox1Answer": 4, "Veskbox2Answer": 9, "Veskbox3Answer": 4, "Veskbox4Answer": 3,
                 "Veskbox5Answer": 4, "Veskbox6Answer": 3, "Veskbox7Answer": 5}[lock]
    base = LOCKS[lock][1]
    return ["%s_wheel_%d" % (base, i) for i in range(1, positions + 1)] + [base + "_pull"]


def details(views):
    """Objects that exist only to be looked at closer: name -> what (the look's title)."""
    out = {}
    for view in views.values():
        for op, o in view["buttons"]:
            if op.startswith("STAGE") and o not in OBJECTS and o not in ITEM_OBJECTS:
                target = views[int(op[5:])]
                out[o] = "detail: " + ("the arrow to the next page" if o == "next_page" else target["title"].lower())
    return out


def export(views):
    return {
        "canvas": [1080, 1920],
        "objects": dict({k: {"what": w, "states": list(s)} for k, (w, s) in OBJECTS.items()},
                        **{k: {"what": w, "states": ["plain"]} for k, w in details(views).items()},
                        **{k: {"what": "item lying in the room", "states": ["present"]} for k in sorted(ITEM_OBJECTS)}),
        "items": {str(i): {"name": n, "what": w, "lies": l, "does": d} for i, (n, w, l, d) in ITEMS.items()},
        "pages": PAGES,
        "cameras": {k: {"place": p, "frames": f} for k, (p, f) in CAMERAS.items()},
        "views": {str(n): {"camera": v["camera"], "title": v["title"], "shows": v["shows"], "kind": v["kind"],
                           "state": v["state"], "clue": v["clue"], "lock": v.get("lock"),
                           "buttons": [{"op": op, "object": o} for op, o in v["buttons"]],
                           "back": v["back"] if isinstance(v["back"], (int, type(None))) else list(v["back"]),
                           "turns": list(v["turns"]) if v.get("turns") else None,
                           "overlays": [{"name": a, "object": o} for a, o in OVERLAYS.get(n, [])]}
                  for n, v in sorted(views.items())},
        "locks": {k: {"view": a, "object": o, "symbols": s, "buttons": lock_objects(k)} for k, (a, o, s) in LOCKS.items()},
        "props": {"Kesi%d" % k: {"view": a, "object": o} for k, (a, o) in PROPS.items()},
        "sequences": SEQUENCES,
        "endings": ENDINGS,
    }


def markdown(views):
    rows = ["| View | Camera | Shows (state) | Buttons: operation -> object | Back |", "|---|---|---|---|---|"]
    for n, v in sorted(views.items()):
        buttons = ", ".join("%s -> %s" % (op, o) for op, o in v["buttons"])
        extra = [x for x in ("lock " + v["lock"][7] if v.get("lock") else None,
                             "clue: " + v["clue"] if v["clue"] else None) if x]
        state = ", ".join("%s %s" % kv for kv in sorted(v["state"].items()))
        shows = v["title"] if v["kind"] == "place" else "%s: %s (%s)" % (v["title"], v["shows"], v["kind"])
        back = v["back"] if not isinstance(v["back"], tuple) else " + ".join(v["back"])
        if v.get("turns"):
            back = "turns to %d / %d" % v["turns"]
        rows.append("| %d | %s | %s%s%s | %s | %s |" % (n, v["camera"], shows, " [%s]" % state if state else "",
                                                       " [%s]" % "; ".join(extra) if extra else "", buttons, back))
    return "\n".join(rows)


def main(argv):
    views = plan()
    check(views)
    exported = json.dumps(export(views), indent=1, sort_keys=True) + "\n"
    with open(DESIGN) as f:
        design = f.read()
    head, rest = design.split(TABLE_BEGIN)
    _, tail = rest.split(TABLE_END)
    new_design = head + TABLE_BEGIN + "\n" + markdown(views) + "\n" + TABLE_END + tail
    old_export = open(EXPORT).read() if os.path.exists(EXPORT) else ""
    if "--check" in argv:
        stale = [p for p, new, old in ((EXPORT, exported, old_export), (DESIGN, new_design, design)) if new != old]
        for p in stale:
            print("stale: %s (run tools/scenes/room_plan.py)" % os.path.relpath(p, ROOT))
        return 1 if stale else 0
    os.makedirs(os.path.dirname(EXPORT), exist_ok=True)
    with open(EXPORT, "w") as f:
        f.write(exported)
    with open(DESIGN, "w") as f:
        f.write(new_design)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

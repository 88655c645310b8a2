"""The puzzles of the room scene and the three ending scenes.

In "veskroom1": each lock is a panel on the view that shows it (the lock's component on
the panel, its symbol buttons B1..BN and its Answer button inside), the first sequence's
spot and panels PANEL1..PANEL5, the second sequence's spot and the ladder HASHIGO, and
the blinking "BATT" light; the sequence components and the blinker sit on
Canvas/Sequences. Which view shows what comes from the rooms part.

In "veskending1".."veskending3": the ending's picture, the controller MoveEndVesk with its
no-connection window and its music, and four buttons (follow, review, games, title).
"""
import renders
import room_art
import room_plan
from common import bind, header_number, label, localizer, obj

LOCK_VIEWS = {lock: view for lock, (view, _, _) in room_plan.LOCKS.items()}
SEQUENCE_VIEWS = dict(room_plan.SEQUENCES)
OVERLAYS = {name: (view, o) for view, pairs in room_plan.OVERLAYS.items() for name, o in pairs}
BATT_VIEW = SEQUENCE_VIEWS["BATT"]  # the machine running: its light blinks

# Lock class -> (positions, symbol picture prefix, symbols); sizes as the game's lock table.
LOCKS = {
    "Veskbox1Answer": (4, "digit", 10),
    "Veskbox2Answer": (9, "switch", 2),
    "Veskbox3Answer": (4, "digit", 10),
    "Veskbox4Answer": (3, "digit", 10),
    "Veskbox5Answer": (4, "shape", 4),
    "Veskbox6Answer": (3, "digit", 10),
    "Veskbox7Answer": (5, "shape", 4),
}

PANEL_POS = (0, -150)
PANEL_SIZE = (1000, 480)
BUTTON = 96
OPEN_WORD = [1, 0.93, 0.8, 1]
SEQUENCES = "Canvas/Sequences"


def view_path(n):
    return "Canvas/PanelRooms/View%03d" % n


def panel_rects(lock, positions):
    """Rectangles of the symbol buttons and the pull inside the lock's panel: the model's
    wheels where the view shows its render, else a row above an Open button."""
    art = room_art.view(LOCK_VIEWS[lock])
    if art.rendered:
        px, py = PANEL_POS
        return [(x - px, y - py, w, h) for x, y, w, h in (art.rects[o] for o in room_plan.lock_objects(lock))]
    # Nine switches stand in three rows, the others in one.
    rows = 3 if positions == 9 else 1
    per_row = positions // rows
    gap = BUTTON + 30
    rects = [(-gap * (per_row - 1) / 2 + gap * (i % per_row), 40 + gap * (rows - 1) / 2 - gap * (i // per_row), BUTTON, BUTTON)
             for i in range(positions)]
    return rects + [(0, -60 - gap * (rows - 1) / 2 - 60, 240, BUTTON)]


def lock_panel(index, lock):
    positions, prefix, symbols = LOCKS[lock]
    path = "%s/%s" % (view_path(LOCK_VIEWS[lock]), lock)
    rects = panel_rects(lock, positions)
    rendered = room_art.view(LOCK_VIEWS[lock]).rendered
    children = []
    for i in range(1, positions + 1):
        x, y, w, h = rects[i - 1]
        children.append(obj("B%d" % i, size=[w, h], pos=[x, y],
                            image={"picture": renders.picture("puzzles/%s_0" % prefix)},
                            button=[bind("%s.PushBotton%d" % (lock, i), path)]))
    x, y, w, h = rects[-1]
    # On a render the pull is in the picture: the button carries only its word, light on a
    # dark band so that it reads on a dark box as on a bright one, and the drawn button
    # picture keeps one size wherever it is shown.
    face = {"tint": [0, 0, 0, 0.55]} if rendered else {"picture": "puzzles/answer_button.png"}
    word = label("open", 38, OPEN_WORD) if rendered else label("open", 44)
    children.append(obj("Answer", size=[w, h], pos=[x, y], image=face, label=word, components=[localizer("open")],
                        button=[bind(lock + ".AnswerButton", path)]))
    fields = {"PanelRooms": "Canvas/PanelRooms",
              "boxButton": ["%s/B%d" % (path, i) for i in range(1, positions + 1)],
              "boxPicture": [renders.picture("puzzles/%s_%d" % (prefix, k)) for k in range(symbols)]}
    # A rendered lock is part of its view's picture; the drawn panel stands in until then.
    backing = {"tint": [1, 1, 1, 0]} if rendered else {"picture": "puzzles/lock%d_panel.png" % index}
    return obj(lock, size=list(PANEL_SIZE), pos=list(PANEL_POS), image=dict(backing, raycast=False),
               components=[{"type": lock, "fields": fields}], children=children)


def overlay(name, fallback, rest=(0, 0)):
    """A picture laid over its view. A rendered view's overlay is a picture of the whole
    view, aligned with it when the object stands at REST (where the game moves it); a
    placeholder stands at FALLBACK."""
    view, _ = OVERLAYS[name]
    if not room_art.view(view).rendered:
        x, y, w, h = fallback
        return obj(name, size=[w, h], pos=[x, y], image={"picture": "puzzles/%s.png" % name.lower(), "raycast": False})
    picture = obj(name + "Picture", size=[room_art.controls.CANVAS_W, room_art.controls.CANVAS_H],
                  pos=[-rest[0], -rest[1]], image={"picture": renders.overlay_picture(name) + ".webp", "raycast": False})
    if rest == (0, 0):
        return dict(picture, name=name)
    return obj(name, size=list(fallback[2:]), pos=list(rest), children=[picture])


# The ladder slides down to where the game's sequence moves it; it starts this much higher.
LADDER_REST = tuple(round(header_number("game/puzzles/sequence_table.h", k)) for k in ("kLadderX", "kLadderY"))
LADDER_DROP = 600


def room():
    attach = {}
    for i, lock in enumerate(LOCKS, start=1):
        attach.setdefault(view_path(LOCK_VIEWS[lock]), []).append(lock_panel(i, lock))
    # The sequences' trigger spots are buttons of the plan (parts/rooms.py); here their pictures.
    panels = [overlay("PANEL%d" % n, (-340 + 170 * (n - 1), 150, 150, 150)) for n in range(1, 6)]
    attach.setdefault(view_path(SEQUENCE_VIEWS["PANELS"]), []).extend(panels)
    ladder = overlay("HASHIGO", LADDER_REST + (120, 480), rest=LADDER_REST)
    ladder["pos"] = [LADDER_REST[0], LADDER_REST[1] + LADDER_DROP]
    attach.setdefault(view_path(SEQUENCE_VIEWS["HASHIGO"]), []).append(ladder)
    attach.setdefault(view_path(BATT_VIEW), []).append(overlay("BATT", (380, 700, 72, 72)))
    panels_path = view_path(SEQUENCE_VIEWS["PANELS"])
    first = {"PanelRooms": "Canvas/PanelRooms"}
    first.update({"PANEL%d" % n: "%s/PANEL%d" % (panels_path, n) for n in range(1, 6)})
    second = {"PanelRooms": "Canvas/PanelRooms", "HASHIGO": "%s/HASHIGO" % view_path(SEQUENCE_VIEWS["HASHIGO"])}
    sequences = obj("Sequences", components=[{"type": "VeskAmime1", "fields": first},
                                             {"type": "VeskAmime2", "fields": second},
                                             {"type": "Tenmetsu", "fields": {"interval": 1}}])
    return {"canvas": [sequences], "attach": attach}


# The ending's line: centre height and band height; its buttons: width, height, centre height.
END_TEXT = (700, 340)
END_BUTTON = (246, 110, -470)


def ending(n):
    controller = "Canvas/EndController"
    buttons = [("EndFollow", "follow", "OnFollow"), ("EndReview", "review", "OnReview"),
               ("EndGames", "moregames", "GamesApp"), ("EndTitle", "title", "OnTitle")]
    # The picture tells which way out it was: the ending's line sits on a dark band at the
    # top (it reads on a bright render as on a dark one) and the buttons in one row above
    # the ad buttons, so the middle of the picture stays clear.
    objects = [obj("EndBackground", stretch=True, image={"picture": renders.picture("puzzles/ending%d_bg" % n), "raycast": False}),
               obj("EndTextBand", size=[1000, END_TEXT[1]], pos=[0, END_TEXT[0]], image={"tint": [0, 0, 0, 0.6], "raycast": False}),
               obj("EndText", size=[940, END_TEXT[1]], pos=[0, END_TEXT[0]], label=label("ending%d" % n, 56, [1, 1, 1, 1]),
                   components=[localizer("ending%d" % n)])]
    w, h, y = END_BUTTON
    for i, (name, key, op) in enumerate(buttons):
        objects.append(obj(name, size=[w, h], pos=[(i - (len(buttons) - 1) / 2) * (w + 12), y],
                           image={"picture": "puzzles/ending_button.png"}, label=label(key, 32), components=[localizer(key)],
                           button=[bind("MoveEndVesk." + op, controller)]))
    objects.append(obj("NetworkWindow", active=False, size=[600, 300], pos=[0, 650],
                       image={"picture": "puzzles/network_window.png"},
                       children=[obj("OfflineText", size=[540, 240], label=label("offline", 44, [1, 1, 1, 1]),
                                     components=[localizer("offline")])]))
    objects.append(obj("EndController", children=[
        obj("EndBGM", components=[{"type": "AudioSource", "fields": {"clip": "audio/music_ending%d.ogg" % n, "loop": True}}])],
        components=[{"type": "MoveEndVesk", "fields": {"NetworkWindow": "Canvas/NetworkWindow",
                                                       "EndBGM": controller + "/EndBGM"}}]))
    return {"canvas": objects}


def build(scene):
    if scene == "veskroom1":
        return room()
    if scene.startswith("veskending"):
        return ending(int(scene[-1]))
    return {}

"""The puzzles of the room scene and the three ending scenes.

In "veskroom1": each lock is a panel on the view that shows it (the lock's component on
the panel, its symbol buttons B1..BN and its Answer button inside), the first sequence's
spot and panels PANEL1..PANEL5, the second sequence's spot and the ladder HASHIGO, and
the blinking "BATT" light; the sequence components and the blinker sit on
Canvas/Sequences. Which view shows what comes from the rooms part.

In "veskending1".."veskending3": the ending's picture, the controller MoveEndVesk with its
no-connection window and its music, and four buttons (follow, review, games, title).
"""
from common import bind, label, localizer, obj

try:
    from parts.rooms import LOCK_VIEWS, SEQUENCE_VIEWS
except ImportError:  # a tree without the rooms part: the views it gives
    LOCK_VIEWS = {"Veskbox1Answer": 3, "Veskbox2Answer": 7, "Veskbox3Answer": 11, "Veskbox4Answer": 15,
                  "Veskbox5Answer": 53, "Veskbox6Answer": 61, "Veskbox7Answer": 43}
    SEQUENCE_VIEWS = {"Anime1": 51, "PANELS": 52, "Anime2": 56, "HASHIGO": 58}

BATT_VIEW = 83  # the machine running: its light blinks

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
SEQUENCES = "Canvas/Sequences"


def view_path(n):
    return "Canvas/PanelRooms/View%03d" % n


def lock_panel(index, lock):
    positions, prefix, symbols = LOCKS[lock]
    path = "%s/%s" % (view_path(LOCK_VIEWS[lock]), lock)
    gap = 110
    left = -gap * (positions - 1) / 2
    children = []
    for i in range(1, positions + 1):
        children.append(obj("B%d" % i, size=[BUTTON, BUTTON], pos=[left + gap * (i - 1), 40],
                            image={"picture": "puzzles/%s_0.png" % prefix},
                            button=[bind("%s.PushBotton%d" % (lock, i), path)]))
    children.append(obj("Answer", size=[240, 96], pos=[0, -140], image={"picture": "puzzles/answer_button.png"},
                        label=label("open", 44), components=[localizer("open")],
                        button=[bind(lock + ".AnswerButton", path)]))
    fields = {"PanelRooms": "Canvas/PanelRooms",
              "boxButton": ["%s/B%d" % (path, i) for i in range(1, positions + 1)],
              "boxPicture": ["puzzles/%s_%d.png" % (prefix, k) for k in range(symbols)]}
    return obj(lock, size=list(PANEL_SIZE), pos=list(PANEL_POS),
               image={"picture": "puzzles/lock%d_panel.png" % index, "raycast": False},
               components=[{"type": lock, "fields": fields}], children=children)


def spot(name, op, target, pos, size=(360, 160)):
    return obj(name, size=list(size), pos=list(pos), image={"tint": [1, 1, 1, 0]}, button=[bind(op, target)])


def room():
    attach = {}
    for i, lock in enumerate(LOCKS, start=1):
        attach.setdefault(view_path(LOCK_VIEWS[lock]), []).append(lock_panel(i, lock))
    panels = [obj("PANEL%d" % n, size=[150, 150], pos=[-340 + 170 * (n - 1), 150],
                  image={"picture": "puzzles/panel%d.png" % n, "raycast": False}) for n in range(1, 6)]
    attach.setdefault(view_path(SEQUENCE_VIEWS["PANELS"]), []).extend(panels)
    attach.setdefault(view_path(SEQUENCE_VIEWS["Anime1"]), []).append(
        spot("V%03d_Anime1" % SEQUENCE_VIEWS["Anime1"], "VeskAmime1.Anime1", SEQUENCES, (0, -300)))
    attach.setdefault(view_path(SEQUENCE_VIEWS["Anime2"]), []).append(
        spot("V%03d_Anime2" % SEQUENCE_VIEWS["Anime2"], "VeskAmime2.Anime2", SEQUENCES, (0, -300)))
    attach.setdefault(view_path(SEQUENCE_VIEWS["HASHIGO"]), []).append(
        obj("HASHIGO", size=[120, 480], pos=[0, 900], image={"picture": "puzzles/hashigo.png", "raycast": False}))
    attach.setdefault(view_path(BATT_VIEW), []).append(
        obj("BATT", size=[72, 72], pos=[380, 700], image={"picture": "puzzles/batt.png", "raycast": False}))
    panels_path = view_path(SEQUENCE_VIEWS["PANELS"])
    first = {"PanelRooms": "Canvas/PanelRooms"}
    first.update({"PANEL%d" % n: "%s/PANEL%d" % (panels_path, n) for n in range(1, 6)})
    second = {"PanelRooms": "Canvas/PanelRooms", "HASHIGO": "%s/HASHIGO" % view_path(SEQUENCE_VIEWS["HASHIGO"])}
    sequences = obj("Sequences", components=[{"type": "VeskAmime1", "fields": first},
                                             {"type": "VeskAmime2", "fields": second},
                                             {"type": "Tenmetsu", "fields": {"interval": 1}}])
    return {"canvas": [sequences], "attach": attach}


def ending(n):
    controller = "Canvas/EndController"
    buttons = [("EndFollow", "follow", "OnFollow"), ("EndReview", "review", "OnReview"),
               ("EndGames", "moregames", "GamesApp"), ("EndTitle", "title", "OnTitle")]
    objects = [obj("EndBackground", stretch=True, image={"picture": "puzzles/ending%d_bg.png" % n, "raycast": False}),
               obj("EndText", size=[900, 400], pos=[0, 290], label=label("ending%d" % n, 56, [1, 1, 1, 1]),
                   components=[localizer("ending%d" % n)])]
    for i, (name, key, op) in enumerate(buttons):
        objects.append(obj(name, size=[400, 120], pos=[0, -130 * i], image={"picture": "puzzles/ending_button.png"},
                           label=label(key, 44), components=[localizer(key)],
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

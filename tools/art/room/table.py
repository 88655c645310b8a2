"""The rows to render: every view of the room's plan (views.json) through the reviewed
cameras of cameras.txt, and the other pictures of pictures.txt.

A row: {"picture": path under content/art without extension, "camera": pose, "state":
{group: variant or "-"}, "options": {...}, "text": what the row's hash is taken of}.
Camera poses: ["pose", eye, target, lens] or ["frame", group, azimuth, elevation, fill,
lens] (see render_rows.place_camera); a row may carry "fallback", the camera used when
its framed group is not in the model.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Things that lie loose in boxes, by the plan's name and the model group that draws them:
# drawn only on a view where a button names them, so the same camera shows a box with its
# item and, on the next view, without it.
LOOSE = {"dynamo": "dynamo_model", "medallion": "medallion_model", "matchbox": "matchbox_model",
         "light_bulb": "light_bulb_model", "box_2_sketch": "box_2_sketch", "pocket_torch": "pocket_torch_model"}
# A prop's picture lies over its view; the view under it shows the state after the prop
# is gone (but never a clue that the prop's state would not show: the lamp's numerals).
UNDER_PROPS = {"dark_lamp": {"socket": "lit", "wall_numerals": "-"}, "panels_prop": {"panels": "gone"}, "shelf_bar": {"shelf": "shut"},
               "statue_eyes": {"statue": "answered"}, "compartment_shut": {"shelf_compartment": "open"},
               "rope": {}, "cobweb_stand": {}, "shadow_corner": {}}
OVERLAY_PICTURES = {"PANEL%d" % k: "rooms/panel%d" % k for k in range(1, 6)}
OVERLAY_PICTURES.update({"HASHIGO": "rooms/hashigo", "BATT": "rooms/batt"})
OVERLAY_PICTURES.update({"Kesi%d" % k: "rooms/kesi%d" % k for k in range(1, 9)})


def _numbers(text):
    return [float(v) for v in text.split(",")]


def parse_camera(words):
    if words[0] == "pose":
        # An optional fifth word shifts the frame up (+) or down (-) and keeps verticals upright.
        return ["pose", _numbers(words[1]), _numbers(words[2]), float(words[3])] + [float(w) for w in words[4:5]]
    if words[0] == "frame":
        return ["frame", words[1]] + [float(w) for w in words[2:]]
    raise ValueError("unknown camera kind %r" % words[0])


def parse_state(words):
    state = {}
    for w in words:
        if w.startswith("-"):
            state[w[1:]] = "-"
        else:
            k, v = w.split("=", 1)
            state[k] = v
    return state


def parse_options(words):
    opts = {}
    for w in words:
        k, _, v = w[1:].partition("=")
        opts[k] = v or True
    return opts


def read_lines(path):
    with open(path) as fh:
        for number, line in enumerate(fh, 1):
            line = line.split("#", 1)[0].strip()
            if line:
                yield number, line


def cameras(path=os.path.join(HERE, "cameras.txt")):
    """name -> (camera pose, context state): `NAME KIND ARGS... [| STATE...]`."""
    out = {}
    for number, line in read_lines(path):
        pose, _, context = line.partition("|")
        words = pose.split()
        try:
            out[words[0]] = (parse_camera(words[1:]), parse_state(context.split()))
        except (ValueError, IndexError) as e:
            raise SystemExit("%s:%d: %s" % (path, number, e))
    return out


def _leads_to(plan):
    """view -> the object whose button leads to it (the thing a closer look is a look at)."""
    out = {}
    for n, v in plan["views"].items():
        for b in v["buttons"]:
            if b["op"].startswith("STAGE"):
                out.setdefault(int(b["op"][5:]), b["object"])
    return out


# Parts that move with their piece's state: an open chest has its lid up.
FOLLOW = {("chest", "open"): {"chest_lid": "open"}, ("chest", "empty"): {"chest_lid": "open"}}


def _place_state(v, context):
    state = dict(context)
    state.update(v["state"])
    for (group, variant), parts in FOLLOW.items():
        if state.get(group) == variant:
            for k, val in parts.items():
                state.setdefault(k, val)
    if state.get("panels") in ("gone", "falling"):
        # The five panels are groups of their own; once they fall the alcove is open.
        for k in range(1, 6):
            state.setdefault("panel_%d" % k, "-")
    shown = {b["object"] for b in v["buttons"]}
    for item, group in LOOSE.items():
        if item not in shown:
            state.setdefault(group, "-")
    for o in v.get("overlays", []):
        state[o["object"]] = "-"
        for k, val in UNDER_PROPS.get(o["object"], {}).items():
            state.setdefault(k, val)
        if o["object"].startswith("panel_"):
            state.setdefault("panels_prop", "-")
    for prop in UNDER_PROPS:
        if prop not in {o["object"] for o in v.get("overlays", [])}:
            state.setdefault(prop, "-")
    return state


def view_rows(plan, cams):
    """One row per view (and per overlay of a view). A closer look keeps the room as the
    view it is looked at from shows it (the dynamo still in box 1's straw), frames the thing
    tapped there, and may set a state of its own (the page of the star log it shows)."""
    import details
    leads_to = _leads_to(plan)
    rows = []
    states = {}

    def state_of(n, seen=()):
        if n in states:
            return states[n]
        v = plan["views"][str(n)]
        name = v["camera"]
        if name in cams:
            states[n] = _place_state(v, cams[name][1])
        else:
            back = v["back"] if isinstance(v["back"], int) else None
            if back is None or back in seen:
                parent = _place_state(v, {})
            else:
                parent = dict(state_of(back, seen + (n,)))
                # The moving parts the parent lays over its picture (the ladder sliding
                # down) are part of the room the look sees; the room under a prop stands as
                # it did before the prop went (the owl not yet awake), the prop left out.
                pv = plan["views"][str(back)]
                for o in pv.get("overlays", []):
                    if o["object"] not in UNDER_PROPS:
                        parent.pop(o["object"], None)
                    for k in UNDER_PROPS.get(o["object"], {}):
                        if k not in pv["state"]:
                            parent.pop(k, None)
            look = details.look_camera(name, leads_to.get(n))[1]
            states[n] = dict(parent, **look, **v["state"])
        return states[n]

    for n in sorted(plan["views"], key=int):
        v = plan["views"][n]
        name = v["camera"]
        fallback = None
        options = {}
        if name in cams:
            camera = cams[name][0]
        else:
            camera, _, options = details.look_camera(name, leads_to.get(int(n)))
            back = v["back"] if isinstance(v["back"], int) else None
            back_cam = plan["views"][str(back)]["camera"] if back else None
            if back_cam in cams:
                fallback = cams[back_cam][0]
        state = dict(state_of(int(n)))
        row = {"picture": "rooms/view%03d" % int(n), "camera": camera, "state": state, "options": options, "view": n,
               "priority": 2 if name.startswith("look_") else 0}
        if fallback:
            row["fallback"] = fallback
        rows.append(row)
        for o in v.get("overlays", []):
            ostate = dict(state)
            ostate.pop(o["object"])
            rows.append({"picture": OVERLAY_PICTURES[o["name"]], "camera": camera, "state": ostate,
                         "options": {"only": o["object"], "holdout": True, "alpha": True}, "fallback": fallback,
                         "view": n, "overlay": o["object"], "priority": 0})
    return rows


def picture_rows(path=os.path.join(HERE, "pictures.txt"), cams=None):
    """`PICTURE CAMERA-NAME|KIND ARGS... [| STATE...] [@OPTION...]`."""
    rows = []
    for number, line in read_lines(path):
        pose, _, rest = line.partition("|")
        words = pose.split()
        opts = parse_options([w for w in rest.split() if w.startswith("@")] +
                             [w for w in words if w.startswith("@")])
        words = [w for w in words if not w.startswith("@")]
        state = parse_state([w for w in rest.split() if not w.startswith("@")])
        try:
            if words[1] in (cams or {}):
                camera, context = cams[words[1]]
                state = dict(context, **state)
            else:
                camera = parse_camera(words[1:])
        except (ValueError, IndexError) as e:
            raise SystemExit("%s:%d: %s" % (path, number, e))
        rows.append({"picture": words[0], "camera": camera, "state": state, "options": opts, "priority": 1})
    return rows


def parse(plan_path=os.path.join(HERE, "views.json")):
    with open(plan_path) as fh:
        plan = json.load(fh)
    cams = cameras()
    rows = view_rows(plan, cams) + picture_rows(cams=cams)
    seen = set()
    for r in rows:
        if r["picture"] in seen:
            raise SystemExit("table: picture %s is made twice" % r["picture"])
        seen.add(r["picture"])
        r["text"] = json.dumps([r["picture"], r["camera"], r.get("fallback"), r["state"], r["options"]],
                               sort_keys=True)
    return rows


def clue_groups():
    import clues
    return clues.CLUE_GROUPS

#!/usr/bin/python3
"""Writes content/scenes/*.json from the parts in tools/scenes/parts/.

A scene is the process-wide managers, then one "Canvas" root whose children come
from each part in the order listed below (later parts draw on top), plus any root
objects a part adds. Each part is a module parts/NAME.py with a function
`build(scene) -> {"canvas": [...], "roots": [...], "attach": {"Canvas/A/B": [...]}}`
(every key optional): "canvas" objects go under Canvas, "roots" beside it, and
"attach" adds children to an object that an earlier part made, by its slash path.
A part named here must exist: a missing one is an error, not a scene left short.
Run: /usr/bin/python3 tools/scenes/build_scenes.py [--out DIR] [SCENE...]
"""
import importlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
OUT = os.path.join(HERE, "..", "..", "content", "scenes")

import room_art  # noqa: E402
from common import managers  # noqa: E402

# Scene name -> parts, bottom layer first.
SCENES = {
    "splash": ["shell"],
    "gdpr": ["consent"],
    "vesktitle": ["shell", "ads"],
    "veskroom1": ["rooms", "items", "puzzles", "shell", "ads"],
    "veskending1": ["puzzles", "shell", "ads"],
    "veskending2": ["puzzles", "shell", "ads"],
    "veskending3": ["puzzles", "shell", "ads"],
}


def find(objects, path):
    head, _, rest = path.partition("/")
    for o in objects:
        if o["name"] == head:
            return o if not rest else find(o.get("children", []), rest)
    return None


def build(scene, parts):
    canvas = {"name": "Canvas", "stretch": True, "children": []}
    objects = managers() + [canvas]
    for name in parts:
        path = os.path.join(HERE, "parts", name + ".py")
        if not os.path.exists(path):
            sys.exit("%s: no part %s (%s)" % (scene, name, os.path.relpath(path)))
        module = importlib.import_module("parts." + name)
        got = module.build(scene) or {}
        canvas["children"] += got.get("canvas", [])
        objects += got.get("roots", [])
        for target, children in got.get("attach", {}).items():
            into = find(objects, target)
            if into is None:
                sys.exit("%s: part %s attaches to %s, which no earlier part made" % (scene, name, target))
            into.setdefault("children", []).extend(children)
    return {"objects": objects}


def main():
    args = sys.argv[1:]
    out = OUT
    if args[:1] == ["--out"]:
        if len(args) < 2:
            sys.exit("usage: build_scenes.py [--out DIR] [SCENE...]")
        out, args = args[1], args[2:]
    unknown = [a for a in args if a not in SCENES]
    if unknown:
        sys.exit("no scene %s (the scenes: %s)" % (", ".join(unknown), ", ".join(SCENES)))
    os.makedirs(out, exist_ok=True)
    only = set(args)
    for scene, parts in SCENES.items():
        if only and scene not in only:
            continue
        doc = build(scene, parts)
        with open(os.path.join(out, scene + ".json"), "w") as f:
            json.dump(doc, f, indent=1, ensure_ascii=False)
            f.write("\n")
        if "rooms" in parts:
            for line in room_art.report():
                print(line, file=sys.stderr)


if __name__ == "__main__":
    main()

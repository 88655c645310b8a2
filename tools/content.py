#!/usr/bin/python3
"""Builds the game's content from its sources: every part this machine has the tools for.

    /usr/bin/python3 tools/content.py            # build every part that can be built here
    /usr/bin/python3 tools/content.py PART...    # only these parts
    /usr/bin/python3 tools/content.py --list     # the parts, and whether each can be built here
    /usr/bin/python3 tools/content.py --check    # rebuild the checked parts apart; exit 1 on any difference

--check rebuilds the parts that need no tool-time software (the room plan's export, the
hint texts and the scenes) into a temporary folder and compares them file by file with
what is committed, and checks that every picture the scenes name is there, so content
that is stale against its sources fails the build's tests. The pictures and sounds need
renderers and synthesisers the build does not have.

The hint table (content/hint_steps.json) is written by the completability checker, which
records a digest of every content file it loaded the room from; --check recomputes those
digests, so a scene or settings change that leaves the table stale fails in a moment, with
the command that rewrites it.

The room's renders (tools/art/render.sh, Blender) are made apart; the scenes take in each
current one, and the placeholder scripts draw only the pictures the scenes still name.
"""
import argparse
import filecmp
import importlib.util
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PYTHON = "/usr/bin/python3"


class Part:
    def __init__(self, name, script, args=(), programs=(), modules=(), paths=(), check=None):
        self.name = name
        self.script = script          # relative to the repository
        self.args = list(args)
        self.programs = programs      # commands it runs
        self.modules = modules        # Python modules it imports
        self.paths = paths            # files it reads that only a prepared machine has
        self.check = check            # how --check rebuilds it apart: a function (part, temp folder) -> differences

    def missing(self):
        out = [p for p in self.programs if shutil.which(p) is None]
        out += [m for m in self.modules if importlib.util.find_spec(m) is None]
        out += [p for p in self.paths if not os.path.exists(p)]
        return out

    def run(self, extra=()):
        cmd = [PYTHON, os.path.join(ROOT, self.script)] + self.args + list(extra)
        return subprocess.run(cmd, cwd=ROOT).returncode


def same_folder(built, committed):
    """The differences between two folders of files, by name."""
    names = sorted(set(os.listdir(built)) | set(os.listdir(committed) if os.path.isdir(committed) else []))
    out = []
    for name in names:
        a, b = os.path.join(built, name), os.path.join(committed, name)
        if not os.path.exists(b):
            out.append("%s: built but not committed" % os.path.relpath(b, ROOT))
        elif not os.path.exists(a):
            out.append("%s: committed but no longer built" % os.path.relpath(b, ROOT))
        elif not filecmp.cmp(a, b, shallow=False):
            out.append("%s: differs from what its sources build" % os.path.relpath(b, ROOT))
    return out


def check_plan(part, tmp):
    # The plan compares its own export and table with what they would be.
    return [] if part.run(["--check"]) == 0 else ["the room plan's export is stale"]


def pictures_named(value):
    """Every picture file a scene document names."""
    if isinstance(value, dict):
        return set().union(*(pictures_named(v) for v in value.values())) if value else set()
    if isinstance(value, list):
        return set().union(*(pictures_named(v) for v in value)) if value else set()
    return {value} if isinstance(value, str) and value.endswith((".png", ".webp")) else set()


def missing_pictures(scenes):
    """The pictures the scenes in folder SCENES name that content/art lacks under that very
    name (the game would show another picture in its place, or none)."""
    out = []
    for name in sorted(os.listdir(scenes)):
        with open(os.path.join(scenes, name)) as f:
            named = pictures_named(json.load(f))
        out += ["content/scenes/%s names content/art/%s, which is missing" % (name, p) for p in sorted(named)
                if not os.path.exists(os.path.join(ROOT, "content", "art", p))]
    return out


def check_scenes(part, tmp):
    out = os.path.join(tmp, "scenes")
    if part.run(["--out", out]) != 0:
        return ["the scene builder failed"]
    return same_folder(out, os.path.join(ROOT, "content", "scenes")) + missing_pictures(out)


def check_hints(part, tmp):
    out = os.path.join(tmp, "hints.json")
    if part.run(["--out", out]) != 0:
        return ["the hint texts builder failed"]
    committed = os.path.join(ROOT, "content", "hints.json")
    if not os.path.exists(committed):
        return ["content/hints.json: built but not committed"]
    return [] if filecmp.cmp(out, committed, shallow=False) else ["content/hints.json: differs from what its sources build"]


HINT_TABLE = "content/hint_steps.json"
REWRITE_HINTS = "build/tools/checker/completability_check --write-hints content/hint_steps.json"


def fnv1a64(data):
    """64-bit FNV-1a of DATA, as the completability checker digests the files it reads."""
    h = 0xcbf29ce484222325
    for byte in data:
        h = ((h ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def hint_table_differences(content):
    """Why the hint table in folder CONTENT was not computed from the content files beside
    it: the checker records each file it read with its digest, and a file whose digest has
    changed since (or a table with no record) means the table may be stale."""
    table = os.path.join(content, "hint_steps.json")
    try:
        with open(table, encoding="utf-8") as f:
            sources = json.load(f).get("sources")
    except FileNotFoundError:
        return ["%s: missing" % HINT_TABLE]
    except (ValueError, AttributeError) as e:
        return ["%s: not a hint table (%s)" % (HINT_TABLE, e)]
    if not isinstance(sources, dict) or not sources:
        return ["%s: records no content files it was computed from" % HINT_TABLE]
    out = []
    for name, digest in sorted(sources.items()):
        path = os.path.join(content, name)
        now = "missing"
        if os.path.isfile(path):
            with open(path, "rb") as f:
                now = fnv1a64(f.read())
        if now != digest:
            out.append("%s: computed from another content/%s than the one committed" % (HINT_TABLE, name))
    return out


def check_hint_table(part, tmp):
    return hint_table_differences(os.path.join(ROOT, "content"))


PARTS = [
    Part("plan", "tools/scenes/room_plan.py", check=check_plan),
    Part("hints", "tools/hints/build_hints.py", check=check_hints),
    Part("scenes", "tools/scenes/build_scenes.py", check=check_scenes),
    # Written by the completability checker (about 140 s), not here: only checked.
    Part("hint-table", None, check=check_hint_table),
    Part("art-shell", "tools/art/shell.py", modules=["PIL"]),
    Part("art-ads", "tools/art/ads.py", modules=["PIL"]),
    Part("art-puzzles", "tools/art/puzzles.py", modules=["PIL"]),
    Part("art-rooms", "tools/art/rooms.py", modules=["PIL"]),
    Part("icon", "tools/icon/make_icon.py", modules=["PIL"]),
    Part("audio", "tools/audio/make_audio.py", programs=["fluidsynth", "oggenc", "oggdec"], modules=["numpy", "mido"],
         paths=["/usr/share/sounds/sf2/FluidR3_GM.sf2"]),
    Part("countries", "tools/countries/make_countries.py", programs=["rsvg-convert"],
         paths=["/usr/share/iso-codes/json/iso_3166-1.json", "/tmp/flags/node_modules/flag-icons/flags/4x3"]),
]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("parts", nargs="*", help="parts to build (default: every part this machine can build)")
    parser.add_argument("--check", action="store_true", help="rebuild the checked parts apart and compare")
    parser.add_argument("--list", action="store_true", help="list the parts")
    args = parser.parse_args(argv)
    by_name = {p.name: p for p in PARTS}
    unknown = [n for n in args.parts if n not in by_name]
    if unknown:
        parser.error("no part %s (the parts: %s)" % (", ".join(unknown), ", ".join(by_name)))
    chosen = [by_name[n] for n in args.parts] or PARTS

    if args.list:
        for p in PARTS:
            missing = p.missing()
            if p.script is None:
                print("%-12s %-36s checked, written by %s" % (p.name, "completability_check", REWRITE_HINTS))
                continue
            print("%-12s %-36s %s%s" % (p.name, p.script, "checked, " if p.check else "",
                                        "needs " + ", ".join(missing) if missing else "can be built here"))
        return 0

    if args.check:
        differences = []
        with tempfile.TemporaryDirectory(prefix="content-check-") as tmp:
            for p in chosen:
                if p.check:
                    differences += p.check(p, tmp)
        for d in differences:
            print("stale: " + d)
        if any(not d.startswith(HINT_TABLE) for d in differences):
            print("content is stale against its sources: run /usr/bin/python3 tools/content.py and commit the result")
        if any(d.startswith(HINT_TABLE) for d in differences):
            print("the hint table is stale: rewrite it with %s (about 140 s) and commit it" % REWRITE_HINTS)
        if differences:
            return 1
        print("content matches its sources (%s)" % ", ".join(p.name for p in chosen if p.check))
        return 0

    failed = []
    for p in chosen:
        if p.script is None:
            print("skipped %s: written by %s (about 140 s)" % (p.name, REWRITE_HINTS))
            if args.parts:
                failed.append(p.name)
            continue
        missing = p.missing()
        if missing:
            print("skipped %s: this machine lacks %s" % (p.name, ", ".join(missing)))
            if args.parts:
                failed.append(p.name)
            continue
        print("building %s" % p.name)
        if p.run() != 0:
            failed.append(p.name)
    if failed:
        print("failed: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3
"""Fails when a source file includes a header of a layer above its own, or beside it.

A file may include its own area or an area of a lower layer. Tests stand above everything
and are not read. Run as the CTest include_layers.
"""
import argparse
import pathlib
import re
import sys

# One row a layer, lowest first: the areas in it (folders from the top of the tree). The
# game's areas build on each other in this order: the rule interpreter serves the items'
# and the rooms' tables, the room's buttons run the items' pickups and uses, and the
# endings open the shell's links; the hints read the whole game's progress and speak the
# shell's languages.
LAYERS = [
    ["platform"],
    ["engine"],
    ["game/state"],
    ["game/rules"],
    ["game/items"],
    ["game/rooms"],
    ["game/shell"],
    ["game/puzzles"],
    ["game/ads"],
    ["game/hints"],
    ["app"],
    ["tools", "bench"],
]

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def area_of(path):
    """The area a path (from the top of the tree) lies in, and its layer; None outside them."""
    best = None
    for rank, areas in enumerate(LAYERS):
        for area in areas:
            if (path == area or path.startswith(area + "/")) and (best is None or len(area) > len(best[0])):
                best = (area, rank)
    return best


def upward_includes(root):
    """Lines "FILE:LINE: includes HEADER (AREA above AREA)" for every include that runs up or sideways."""
    found = []
    files = sorted({f for areas in LAYERS for area in areas for f in (root / area).rglob("*")})
    for file in files:
        if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
            continue
        rel = file.relative_to(root).as_posix()
        here = area_of(rel)
        if here is None:
            continue
        text = file.read_text(errors="replace")
        for match in INCLUDE.finditer(text):
            header = match.group(1)
            there = area_of(header)
            if there is None or there[0] == here[0] or there[1] < here[1]:
                continue
            line = text.count("\n", 0, match.start()) + 1
            way = "beside" if there[1] == here[1] else "above"
            found.append(f"{rel}:{line}: includes {header} ({there[0]} is {way} {here[0]})")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent,
                        help="the top of the source tree (default: this checkout)")
    args = parser.parse_args()
    if not args.root.is_dir():
        print(f"no folder {args.root}", file=sys.stderr)
        return 2
    found = upward_includes(args.root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) run up or beside a layer", file=sys.stderr)
        return 1
    print("every include runs down a layer or stays in its area")
    return 0


if __name__ == "__main__":
    sys.exit(main())

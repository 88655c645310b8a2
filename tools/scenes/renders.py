"""Which of the room's pictures have a current render: a WebP in content/art made from the
picture's row as the model, the plan and the lock answers stand now.

The renderer's own records decide it (tools/art/room/rendered.json, read through the render
driver), so the scene builder never takes in a picture made from another row.
"""
import json
import os
import sys

import common

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ROOM = os.path.join(ROOT, "tools", "art", "room")
ART = os.path.join(ROOT, "content", "art")

_known = None


def _driver():
    sys.path.insert(0, ROOM)
    import driver  # noqa: E402  (the render driver: hashes and records)
    return driver


def status(row, entry, locks, rendered):
    """None when ROW's picture, RENDERED or not, is current by its record ENTRY (None when
    there is none) under the lock answers LOCKS, else why not."""
    if not rendered:
        return "not rendered"
    if entry is None:
        return "rendered but not recorded"
    if not set(entry.get("clues", [])) <= set(locks):
        return "rendered with the clue of a lock the settings no longer have"
    if not _driver().is_current(entry, row, locks):
        return "rendered from an older model or row"
    return None


def _load():
    """picture -> None when its render is current, else why not."""
    global _known
    if _known is None:
        driver = _driver()
        manifest, locks = read_records(driver.MANIFEST), read_locks(driver.SETTINGS)
        _known = {}
        for row in driver.table.parse():
            p = row["picture"]
            _known[p] = status(row, manifest.get(p), locks, os.path.exists(os.path.join(ART, p + ".webp")))
    return _known


def read_records(path):
    """The renderer's records in PATH ({} before the first render): picture -> its entry.
    A broken file stops the build with one line, not a traceback halfway through."""
    records = common.read_json(path, missing={})
    if not isinstance(records, dict) or not all(isinstance(e, dict) for e in records.values()):
        bad = next((p for p, e in records.items() if not isinstance(e, dict)), None) if isinstance(records, dict) else None
        raise SystemExit("%s: expected {\"PICTURE\": {...}}%s" % (
            os.path.relpath(path), "" if bad is None else ", found %s for %s" % (type(records[bad]).__name__, bad)))
    for picture, entry in records.items():
        clues = entry.get("clues", [])
        if not isinstance(clues, list) or not all(isinstance(c, str) for c in clues):
            raise SystemExit("%s: %s: expected \"clues\": [LOCK, ...], found %s"
                             % (os.path.relpath(path), picture, json.dumps(clues)[:80]))
    return records


def read_locks(path):
    """The lock answers the clues are rendered from."""
    settings = common.read_json(path)
    locks = settings.get("locks") if isinstance(settings, dict) else None
    if not isinstance(locks, dict):
        raise SystemExit("%s: no \"locks\" object of lock answers" % os.path.relpath(path))
    return locks


def known():
    """Every picture the renderer makes -> None when its render is current, else why not."""
    return dict(_load())


def why_not(base):
    """None when BASE ("rooms/view001") has a current render, else the reason."""
    return _load().get(base, "no render is made of it")


def current(base):
    return why_not(base) is None


def picture(base):
    """BASE's current render (.webp) when there is one, else its placeholder (.png)."""
    return base + (".webp" if current(base) else ".png")


def overlay_picture(name):
    """The render of a picture laid over a view ("Kesi1", "PANEL1", "HASHIGO")."""
    sys.path.insert(0, ROOM)
    import table  # noqa: E402
    return table.OVERLAY_PICTURES[name]

"""Pieces every scene shares: the four process-wide managers, the player's texts, and
small object helpers."""
import json
import os
import re

SOUND_EFFECTS = 28

# Every text a player reads, in English, Japanese, Korean and Traditional Chinese: one
# file, content/texts.json, that the scenes take their labels from.
TEXTS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "texts.json")
with open(TEXTS_FILE, encoding="utf-8") as _f:
    TEXTS = json.load(_f)
LANGUAGES = ("en", "ja", "ko", "zh-Hant")


def read_json(path, missing=None):
    """The JSON in PATH, MISSING when there is no such file; a file that cannot be read or
    parsed stops the build with one line naming it, where it breaks and why."""
    name = os.path.relpath(path)
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        if missing is None:
            raise SystemExit("%s: no such file" % name)
        return missing
    except json.JSONDecodeError as e:
        raise SystemExit("%s: broken JSON at line %d, column %d: %s" % (name, e.lineno, e.colno, e.msg))
    except (OSError, UnicodeDecodeError) as e:
        raise SystemExit("%s: cannot be read (%s)" % (name, e))


def english(key):
    return TEXTS[key]["en"]


def localizer(key, size=0):
    """The TextLocalizer of a label carrying TEXTS[key]; a language's size from the entry's
    "sizes" (when the text needs a smaller one there) or `size` (0 keeps the label's)."""
    entry = TEXTS[key]
    sizes = entry.get("sizes", {})
    return {"type": "TextLocalizer", "fields": {
        "JapaneseText": entry["ja"], "JapaneseFontSize": sizes.get("ja", size),
        "koreanText": entry["ko"], "koreanFontSize": sizes.get("ko", size),
        "ChineseText": entry["zh-Hant"], "ChineseFontSize": sizes.get("zh-Hant", size)}}


def label(key, size, color=None, align="center", valign="middle"):
    """A label widget with the English text of TEXTS[key]."""
    out = {"text": english(key), "size": size, "align": align, "valign": valign}
    if color is not None:
        out["color"] = list(color)
    return out


def header_number(header, name):
    """The value of constant NAME in the game's header HEADER (relative to the repository),
    so that the scenes and the game's code place things alike."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", header)
    with open(path, encoding="utf-8") as f:
        match = re.search(r"\b%s\s*=\s*(-?[0-9.]+)f?\s*[;,]" % name, f.read())
    if not match:
        raise SystemExit("%s: no %s" % (header, name))
    return float(match.group(1))


# The step between views (and close-up pages) on their strips.
STRIP_STEP = int(header_number("game/state/strips.h", "kStripStep"))


def managers():
    """Placed in every scene so that any scene can be started directly; a later copy
    removes itself at its creation."""
    return [
        {"name": "veskFlagManager", "components": [{"type": "veskFlagManager"}]},
        {"name": "GdManager", "components": [{"type": "GdManager"}]},
        {"name": "veskAudioManager",
         "children": [{"name": "Source_SE", "components": [{"type": "AudioSource"}]}],
         "components": [{"type": "veskAudioManager", "fields": {
             "Source_SE": "veskAudioManager/Source_SE",
             "clip": ["audio/se%02d.ogg" % n for n in range(SOUND_EFFECTS)]}}]},
        {"name": "FadeManager", "components": [{"type": "FadeManager"}]},
    ]


def obj(name, size=None, pos=None, image=None, label=None, button=None, components=None, children=None, **extra):
    """One scene object; only the keys given are written."""
    o = {"name": name}
    if size is not None:
        o["size"] = list(size)
    if pos is not None:
        o["pos"] = list(pos)
    if image is not None:
        o["image"] = image
    if label is not None:
        o["label"] = label
    if button is not None:
        o["button"] = button
    if components is not None:
        o["components"] = components
    if children is not None:
        o["children"] = children
    o.update(extra)
    return o


def bind(op, target=None, arg=None):
    """A button binding: op is "Type.Operation"; target the object carrying the component."""
    b = {"op": op}
    if target is not None:
        b["object"] = target
    if arg is not None:
        b["arg"] = arg
    return b

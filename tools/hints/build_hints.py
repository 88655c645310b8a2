#!/usr/bin/python3
"""Writes content/hints.json: every step's hint texts (tools/hints/hint_texts.py) with each
lock's answer written in from content/settings.json, so a changed answer changes the hint.

    /usr/bin/python3 tools/hints/build_hints.py [--out FILE]
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hint_texts import LOCK_KINDS, SEPARATOR, SHAPES, STEPS  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LANGUAGES = ("en", "ja", "ko", "zh-Hant")


def combination(lock, answer, language):
    kind = LOCK_KINDS[lock]
    if kind == "digits":
        return " ".join(str(d) for d in answer)
    if kind == "switches":
        return SEPARATOR[language].join(str(i + 1) for i, on in enumerate(answer) if on)
    return SEPARATOR[language].join(SHAPES[language][s] for s in answer)


def build(settings):
    locks = settings.get("locks", {})
    out = {}
    for step, languages in STEPS.items():
        missing = [l for l in LANGUAGES if l not in languages]
        if missing:
            raise SystemExit("hint_texts.py: %s has no %s" % (step, ", ".join(missing)))
        lock = step.split(".")[0]
        texts = {}
        for language in LANGUAGES:
            levels = list(languages[language])
            if len(levels) != 3:
                raise SystemExit("hint_texts.py: %s needs three levels in %s" % (step, language))
            if lock in LOCK_KINDS:
                if lock not in locks:
                    raise SystemExit("settings.json: no answer for %s" % lock)
                levels = [t.replace("{answer}", combination(lock, locks[lock], language)) for t in levels]
            texts[language] = levels
        out[step] = texts
    return {"about": "Written by tools/hints/build_hints.py from tools/hints/hint_texts.py and the answers in "
                     "settings.json: per step, a nudge, a pointer and the answer.",
            "steps": out}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "content", "hints.json"))
    parser.add_argument("--settings", default=os.path.join(ROOT, "content", "settings.json"))
    args = parser.parse_args(argv)
    with open(args.settings, encoding="utf-8") as f:
        settings = json.load(f)
    doc = build(settings)
    with open(args.out, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Puts the browser build together: code, a content package without the pictures (they
are fetched as the game needs them; the first screen's come with it), a sound package of
the effects (the music is fetched when it is first played), fonts cut to the characters
the content uses (the first frame's in the content package, the rest after the first frame), icons made from the game's own art, the page, its manifest and its
offline worker."""
import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

FONTS = [  # in the order the game tries them for a character
    ("1-DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
    ("2-DroidSansFallback.ttf", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"),
    ("3-NotoSansCJK.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"),  # Hangul
]
# The fonts the first frame draws with (the boot splash's Latin); the others, the large
# CJK ones, come in a package of their own after the first frame.
FIRST_FONTS = ("1-DejaVuSans.ttf",)
PACKAGER = "/usr/share/emscripten/tools/file_packager.py"
ICON_SOURCE = "shell/title_bg.png"  # the title's picture, cut square from its middle
ICON_SIZES = (192, 512)
# Files the offline worker keeps from the first visit; pictures and scripts join as fetched.
# The boot's first screen: its pictures come in the content package, so that the first
# frame waits for no fetch of its own.
FIRST_SCENES = ("splash",)
# Sounds fetched when they are first played (the music: most of the sound's bytes), so that
# they do not hold up the title; the sound package after the first frame has the rest.
FETCHED_SOUNDS = ("music_*",)
# Sent compressed: the server gives a browser that takes brotli the .br beside each of
# these (made here, at the best setting once rather than at every request), else gzip.
PRECOMPRESSED = ("escape-room.wasm", "escape-room.js", "game.data", "game.data.js", "audio.data.js", "fonts.data",
                 "fonts.data.js")
# The screens before the room: the offline worker keeps their pictures from the first
# visit, fetched or not (what the page fetched before the worker took it over is not in
# its cache otherwise).
BOOT_SCENES = ("splash", "gdpr", "vesktitle")
CODE_FILES = ("escape-room.js", "escape-room.wasm")
# Where the code was cut in two: the part the boot's first frame does not run, fetched
# once that frame is up.
REST = "escape-room.deferred.wasm"
CODE = ["./", "index.html", "escape-room.js", "escape-room.wasm", "game.data", "game.data.js",
        "audio.data", "audio.data.js", "fonts.data", "fonts.data.js", "manifest.webmanifest"] + [f"icons/icon-{n}.png" for n in ICON_SIZES]


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings_in(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings_in(v)


def content_characters(content: Path, sources: list) -> set:
    """Every character of the content's texts in all languages, and of the program's own."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for f in sorted(content.rglob("*.json")):
        with open(f, encoding="utf-8") as fh:
            for s in strings_in(json.load(fh)):
                chars.update(s)
    for root in sources:
        for f in sorted(Path(root).rglob("*")):
            if f.suffix in (".cpp", ".h"):
                for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', f.read_text(encoding="utf-8", errors="ignore")):
                    chars.update(c for c in literal if ord(c) > 0x7F)
    return {c for c in chars if c.isprintable() or c == " "}


def subset_fonts(chars: set, out_dir: Path) -> list:
    from fontTools import subset
    from fontTools.ttLib import TTFont
    out_dir.mkdir(parents=True, exist_ok=True)
    left = set(chars)
    report = []
    for name, source in FONTS:
        if not os.path.exists(source):
            sys.exit(f"build_site: font {source} is missing (scripts/test.sh --deps-only installs it)")
        cmap = TTFont(source, fontNumber=0, lazy=True).getBestCmap()
        mine = {c for c in left if ord(c) in cmap}
        if not mine:
            continue
        # The text is laid out without shaping (kerning from the kern table alone): no
        # substitution or positioning tables, and only the font's own names.
        options = subset.Options()
        options.layout_features = []
        options.notdef_outline = True
        font = TTFont(source, fontNumber=0)
        sub = subset.Subsetter(options)
        sub.populate(unicodes=[ord(c) for c in mine])
        sub.subset(font)
        font.save(out_dir / name)
        left -= mine
        report.append(f"{name}: {len(mine)} characters, {os.path.getsize(source) // 1024} KB -> "
                      f"{(out_dir / name).stat().st_size // 1024} KB")
    if left:
        report.append("no font has: " + "".join(sorted(left)))
    return report


def scene_pictures(content: Path, scenes) -> list:
    """The pictures the scenes name, as the files the art folder has for them."""
    art = content / "art"
    out = set()
    for scene in scenes:
        with open(content / "scenes" / f"{scene}.json", encoding="utf-8") as fh:
            for s in strings_in(json.load(fh)):
                if not s.endswith((".png", ".webp")):
                    continue
                for name in (s, str(Path(s).with_suffix(".webp" if s.endswith(".png") else ".png"))):
                    if (art / name).is_file():
                        out.add(name)
                        break
    return sorted(out)


def precompress(out: Path, names) -> None:
    try:
        import brotli
    except ImportError:  # python3-brotli: without it the server sends gzip
        print("build_site: python3-brotli is missing: the code goes out as gzip only")
        return
    for name in names:
        data = (out / name).read_bytes()
        (out / f"{name}.br").write_bytes(brotli.compress(data, quality=11))


def make_icons(art: Path, out_dir: Path):
    from PIL import Image
    out_dir.mkdir(parents=True, exist_ok=True)
    with Image.open(art / ICON_SOURCE) as im:
        im = im.convert("RGB")
        side = min(im.size)
        left, top = (im.width - side) // 2, (im.height - side) // 2
        square = im.crop((left, top, left + side, top + side))
        for n in ICON_SIZES:
            square.resize((n, n), Image.LANCZOS).save(out_dir / f"icon-{n}.png", optimize=True)


def resolved_icon_source(art: Path) -> None:
    global ICON_SOURCE
    p = art / ICON_SOURCE
    if not p.exists() and p.with_suffix(".webp").exists():
        ICON_SOURCE = str(Path(ICON_SOURCE).with_suffix(".webp"))


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--code", required=True, help="folder with escape-room.js and escape-room.wasm")
    ap.add_argument("--content", required=True)
    ap.add_argument("--page", required=True, help="folder with index.html, sw.js, manifest.webmanifest")
    ap.add_argument("--out", required=True)
    ap.add_argument("--code-only", action="store_true", help="put new code into a site built before")
    args = ap.parse_args()
    code, content, page, out = Path(args.code), Path(args.content), Path(args.page), Path(args.out)
    repo = Path(__file__).resolve().parents[2]

    if args.code_only:
        if not (out / "game.data").is_file():
            sys.exit(f"build_site: {out} holds no site to put the code into")
        split = put_code(code, out)
        finish(out, page, content, split, CODE_FILES + (REST,))
        return
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    split = put_code(code, out)

    with tempfile.TemporaryDirectory() as tmp:
        stage = Path(tmp) / "content"
        # Sounds come in a second package, after the first frame; the content's notes for
        # its makers stay out.
        shutil.copytree(content, stage, ignore=shutil.ignore_patterns("art", "audio", "walkthroughs", "*.md"))
        sounds = stage.parent / "audio"
        fetched = []
        for p in sorted((content / "audio").rglob("*")):
            if not p.is_file():
                continue
            rel = p.relative_to(content / "audio")
            if any(rel.match(pattern) for pattern in FETCHED_SOUNDS):
                fetched.append(rel)
                target = out / "audio" / rel
            else:
                target = sounds / rel
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(p, target)
        packaged = sorted(p.relative_to(sounds) for p in sounds.rglob("*") if p.is_file())
        (stage / "audio-index.txt").write_text("".join(f"audio/{f}\n" for f in packaged))
        (stage / "audio-fetched.txt").write_text("".join(f"audio/{f}\n" for f in fetched))
        art_files = sorted(str(p.relative_to(content / "art")) for p in (content / "art").rglob("*") if p.is_file())
        (stage / "art-index.txt").write_text("".join(f + "\n" for f in art_files))
        for name in scene_pictures(content, FIRST_SCENES):
            (stage / "art" / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(content / "art" / name, stage / "art" / name)
        (stage / "art").mkdir(exist_ok=True)
        for line in subset_fonts(content_characters(content, [repo / "game", repo / "engine", repo / "platform"]),
                                 stage / "fonts"):
            print("fonts: " + line)
        late_fonts = stage.parent / "fonts"
        late_fonts.mkdir()
        for f in sorted((stage / "fonts").iterdir()):
            if f.name not in FIRST_FONTS:
                shutil.move(str(f), late_fonts / f.name)
        (stage / "fonts-arriving.txt").write_text("".join(f"fonts/{f.name}\n" for f in sorted(late_fonts.iterdir())))
        subprocess.run([sys.executable, PACKAGER, str(out / "game.data"), "--preload", f"{stage}@/content",
                        f"--js-output={out / 'game.data.js'}"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run([sys.executable, PACKAGER, str(out / "fonts.data"), "--preload", f"{late_fonts}@/content/fonts",
                        f"--js-output={out / 'fonts.data.js'}"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run([sys.executable, PACKAGER, str(out / "audio.data"), "--preload", f"{sounds}@/content/audio",
                        f"--js-output={out / 'audio.data.js'}"], check=True, stdout=subprocess.DEVNULL)

    shutil.copytree(content / "art", out / "art")
    shutil.copytree(content / "walkthroughs", out / "walkthroughs")
    resolved_icon_source(content / "art")
    make_icons(content / "art", out / "icons")
    finish(out, page, content, split, PRECOMPRESSED + (REST,))


def put_code(code: Path, out: Path) -> bool:
    """The code into the site; true when it comes in two parts."""
    for f in CODE_FILES + (REST,):
        for old in (out / f, out / f"{f}.br"):
            old.unlink(missing_ok=True)
    for f in CODE_FILES:
        shutil.copy2(code / f, out / f)
    split = (code / REST).is_file()
    if split:
        shutil.copy2(code / REST, out / REST)
    return split


def finish(out: Path, page: Path, content: Path, split: bool, compressed) -> None:
    """The page (told whether the code comes in two parts), its manifest, the offline worker."""
    index = (page / "index.html").read_text().replace("__CODE_IN_TWO_PARTS__", "true" if split else "false")
    (out / "index.html").write_text(index)
    shutil.copy2(page / "manifest.webmanifest", out / "manifest.webmanifest")
    # The worker's cache is named after the code it holds, so a new build replaces it.
    digest = hashlib.sha256()
    kept = CODE + ([REST] if split else []) + [f"art/{name}" for name in scene_pictures(content, BOOT_SCENES)]
    for f in kept[1:]:
        digest.update((out / f).read_bytes())
    worker = (page / "sw.js").read_text()
    worker = worker.replace("__VERSION__", digest.hexdigest()[:16]).replace("__CODE__", json.dumps(kept))
    (out / "sw.js").write_text(worker)
    precompress(out, [f for f in compressed if (out / f).is_file()])


if __name__ == "__main__":
    main()

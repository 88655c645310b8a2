#!/usr/bin/python3
"""Renders the pictures of views.txt that changed, in slices, with Blender processes.

Called by tools/art/render.sh (see README.md beside this file for the options). A row is
stale when its hash (the model's scripts, the row as written with its camera resolved, the
render settings, and the answers of the locks whose clues the row showed last time) differs
from the one in rendered.json. Each finished picture is encoded to WebP and recorded at
once, so an interrupted run keeps what it made.
"""
import argparse
import fnmatch
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
ART = os.path.join(ROOT, "content", "art")
SETTINGS = os.path.join(ROOT, "content", "settings.json")
MANIFEST = os.path.join(HERE, "rendered.json")
SPOTS = os.path.join(HERE, "spots.json")
MODEL_FILES = ["lib.py", "place.py", "furniture.py", "study.py", "walls.py", "below.py", "items.py", "clues.py",
               "details.py", "render_rows.py"]

sys.path.insert(0, HERE)
import table  # noqa: E402


def model_hash():
    h = hashlib.sha256()
    for name in MODEL_FILES:
        with open(os.path.join(HERE, name), "rb") as fh:
            h.update(name.encode() + b"\0" + fh.read())
    return h.hexdigest()


def clues_in(found):
    return sorted(lock for lock, groups in table.clue_groups().items() if any(g in found for g in groups))


def row_hash(base, row, render, shown, locks):
    """The hash a row's picture was (or would be) made from; SHOWN: the locks whose clues
    the picture showed."""
    text = json.dumps([base, row["text"], render, [(lock, locks[lock]) for lock in shown]], sort_keys=True)
    return hashlib.sha256(text.encode()).hexdigest()[:16]


def is_current(entry, base, row, locks):
    """Whether ENTRY of rendered.json was made from ROW as it now stands, under the render
    settings the entry records (for readers of the pictures, such as the scene builder)."""
    render = entry.get("render")
    return bool(render) and entry.get("hash") == row_hash(base, row, render, entry.get("clues", []), locks)


def load(path):
    try:
        with open(path) as fh:
            return json.load(fh)
    except FileNotFoundError:
        return {}


def save(path, data):
    tmp = path + ".tmp"
    with open(tmp, "w") as fh:
        json.dump(data, fh, indent=1, sort_keys=True)
        fh.write("\n")
    os.replace(tmp, path)


def encode(png, picture, quality):
    out = os.path.join(ART, picture + ".webp")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    subprocess.run(["cwebp", "-quiet", "-q", str(quality), "-m", "6", "-mt", png, "-o", out + ".tmp"], check=True)
    os.replace(out + ".tmp", out)  # never a half-written picture under its name
    return out


def fmt(seconds):
    seconds = int(seconds)
    return "%dh%02dm" % (seconds // 3600, seconds // 60 % 60) if seconds >= 3600 else "%dm%02ds" % (seconds // 60,
                                                                                                  seconds % 60)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--slice", type=int, default=0, help="render at most N stale pictures, then stop")
    ap.add_argument("--only", default="", help="comma-separated patterns of pictures, e.g. 'rooms/view00*'")
    ap.add_argument("--workers", type=int, default=4, help="Blender processes side by side")
    ap.add_argument("--threads", type=int, default=2, help="render threads of each process")
    # The shipped pictures are made at these defaults, so a plain run re-renders only what changed.
    ap.add_argument("--scale", type=float, default=0.5, help="render size over the canvas size")
    ap.add_argument("--engine", default="eevee", choices=["eevee", "cycles"])
    ap.add_argument("--samples", type=int, default=0, help="samples a pixel (default: 8 eevee, 128 cycles)")
    ap.add_argument("--spots-only", action="store_true", help="measure spots of every row, render nothing")
    ap.add_argument("--list", action="store_true", help="print the stale pictures and stop")
    ap.add_argument("--force", action="store_true", help="treat the chosen pictures as stale")
    ap.add_argument("--quality", type=int, default=80)
    args = ap.parse_args()
    samples = args.samples or (8 if args.engine == "eevee" else 128)
    render = {"engine": args.engine, "samples": samples, "scale": args.scale, "quality": args.quality}

    rows = table.parse()
    locks = load(SETTINGS)["locks"]
    base = model_hash()
    manifest, spots = load(MANIFEST), load(SPOTS)
    patterns = [p for p in args.only.split(",") if p]
    chosen = [r for r in rows if not patterns or any(fnmatch.fnmatch(r["picture"], p) for p in patterns)]
    if args.spots_only:
        stale = chosen
    else:
        stale = [r for r in chosen if args.force or not os.path.exists(os.path.join(ART, r["picture"] + ".webp"))
                 or manifest.get(r["picture"], {}).get("hash") != row_hash(
                     base, r, render, manifest.get(r["picture"], {}).get("clues", []), locks)]
    # The places first, then pages, icons and the shell's pictures, then the closer looks.
    stale.sort(key=lambda r: r["priority"])
    if args.slice:
        stale = stale[:args.slice]
    if args.list:
        for r in stale:
            print(r["picture"])
        print("%d of %d pictures stale" % (len(stale), len(rows)))
        return 0
    if not stale:
        print("all %d pictures are up to date" % len(rows))
        return 0

    blender = shutil.which("blender")
    if not blender:
        print("render: blender not found (Debian package blender)", file=sys.stderr)
        return 2
    work = tempfile.mkdtemp(prefix="room-render-")
    by_id = {}
    jobs = [[] for _ in range(max(1, args.workers))]
    for i, r in enumerate(stale):
        rid = "r%04d" % i
        by_id[rid] = r
        jobs[i % len(jobs)].append({"id": rid, "png": os.path.join(work, rid + ".png"), "camera": r["camera"],
                                    "fallback": r.get("fallback"), "state": r["state"], "options": r["options"],
                                    "measure": "view" in r})
    lock = threading.Lock()
    done = [0]
    started = time.time()
    failures = []

    def finish(rid, seconds, found):
        r = by_id[rid]
        with lock:
            if "overlay" in r:
                spots.setdefault(r["view"], {})[r["overlay"]] = found.get(r["overlay"], [0, 0, 0, 0, 0])
            elif "view" in r:
                overlays = {k: v for k, v in spots.get(r["view"], {}).items() if k in {
                    o["overlay"] for o in rows if o.get("view") == r["view"] and "overlay" in o}}
                spots[r["view"]] = dict(found, **overlays)
            if not args.spots_only:
                encode(os.path.join(work, rid + ".png"), r["picture"], args.quality)
                shown = clues_in(found)
                manifest[r["picture"]] = {"hash": row_hash(base, r, render, shown, locks), "clues": shown,
                                          "render": render}
                save(MANIFEST, manifest)
            save(SPOTS, spots)
            done[0] += 1
            left = (time.time() - started) / done[0] * (len(stale) - done[0])
            print("[%3d/%d] %-28s %5.1f s   about %s left" % (done[0], len(stale), r["picture"], seconds, fmt(left)),
                  flush=True)

    def run(n, rows_of):
        if not rows_of:
            return
        job_path = os.path.join(work, "job%d.json" % n)
        with open(job_path, "w") as fh:
            json.dump({"settings": SETTINGS, "threads": args.threads, "engine": args.engine, "samples": samples,
                       "scale": args.scale, "spots_only": args.spots_only, "rows": rows_of}, fh)
        env = dict(os.environ, LP_NUM_THREADS=str(args.threads))
        cmd = [blender, "-b", "--factory-startup", "-noaudio", "-P", os.path.join(HERE, "render_rows.py"), "--", job_path]
        if args.engine == "eevee" and not os.environ.get("DISPLAY"):
            cmd = ["xvfb-run", "-a", "-s", "-screen 0 640x480x24"] + cmd
        log = open(os.path.join(work, "blender%d.log" % n), "w")
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
        seen = set()
        for line in proc.stdout:
            log.write(line)
            if line.startswith("FAIL "):
                _, rid, why = line.rstrip("\n").split(" ", 2)
                with lock:
                    failures.append("%s: %s" % (by_id[rid]["picture"], why))
                seen.add(rid)
            if line.startswith("MISS "):
                _, rid, group_name = line.split()
                with lock:
                    failures.append("%s: no model object %s" % (by_id[rid]["picture"], group_name))
                seen.add(rid)
            if line.startswith("ROW "):
                _, rid, secs, found = line.rstrip("\n").split(" ", 3)
                seen.add(rid)
                finish(rid, float(secs), json.loads(found))
        proc.wait()
        log.close()
        missing = [row["id"] for row in rows_of if row["id"] not in seen]
        if proc.returncode or missing:
            with lock:
                failures.append("worker %d exited %d with %d pictures unmade (log: %s)" % (
                    n, proc.returncode, len(missing), log.name))

    threads = [threading.Thread(target=run, args=(n, j)) for n, j in enumerate(jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for f in failures:
        print("render: " + f, file=sys.stderr)
    print("made %d pictures in %s" % (done[0], fmt(time.time() - started)))
    if not failures:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

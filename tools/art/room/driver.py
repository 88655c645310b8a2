#!/usr/bin/python3
"""Renders the pictures of the study that changed, in slices, with Blender processes.

Called by tools/art/render.sh (see README.md beside this file for the options). A picture
is stale when its row hash (the row as written with its camera resolved, the render
settings, and the answers of the locks whose clues the picture showed last time) or its
content digest (taken in Blender from the built model: what can change that picture, see
digest.py) differs from the one in rendered.json. Each finished picture is encoded to WebP
and recorded at once, so an interrupted run keeps what it made.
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

sys.path.insert(0, HERE)
import table  # noqa: E402


def clues_in(found):
    return sorted(lock for lock, groups in table.clue_groups().items() if any(g in found for g in groups))


def row_hash(row, render, shown, locks):
    """The cheap hash (no Blender) a row's picture was (or would be) made from; SHOWN: the
    locks whose clues the picture showed."""
    text = json.dumps([row["text"], render, [(lock, locks[lock]) for lock in shown]], sort_keys=True)
    return hashlib.sha256(text.encode()).hexdigest()[:16]


def is_current(entry, row, locks):
    """Whether ENTRY of rendered.json was made from ROW as it now stands, under the render
    settings the entry records (for readers of the pictures, such as the scene builder,
    which need no Blender: a change to the model alone is found by the digest pass)."""
    render = entry.get("render")
    return bool(render) and entry.get("hash") == row_hash(row, render, entry.get("clues", []), locks)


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


def blender_pass(blender, work, jobs, job, threads, display, on_line):
    """Runs one Blender process (render_rows.py) per non-empty list of rows in JOBS, side
    by side, with the fields of JOB; hands each line it prints to ON_LINE(line) and returns
    the ids each process printed a result for, and what went wrong."""
    lock = threading.Lock()
    failures = []

    def run(n, rows_of):
        job_path = os.path.join(work, "job%d.json" % n)
        with open(job_path, "w") as fh:
            json.dump(dict(job, threads=threads, rows=rows_of), fh)
        env = dict(os.environ, LP_NUM_THREADS=str(threads))
        cmd = [blender, "-b", "--factory-startup", "-noaudio", "-P", os.path.join(HERE, "render_rows.py"), "--",
               job_path]
        if display and not os.environ.get("DISPLAY"):
            cmd = ["xvfb-run", "-a", "-s", "-screen 0 640x480x24"] + cmd
        log = open(os.path.join(work, "blender%d.log" % n), "w")
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
        seen = set()
        for line in proc.stdout:
            log.write(line)
            word = line.split(" ", 2)
            if word[0] in ("FAIL", "MISS", "ROW", "DIGEST") and len(word) > 1:
                seen.add(word[1])
                with lock:
                    why = on_line(line.rstrip("\n"))
                    if why:
                        failures.append(why)
        proc.wait()
        log.close()
        missing = [row["id"] for row in rows_of if row["id"] not in seen]
        if proc.returncode or missing:
            with lock:
                failures.append("worker %d exited %d with %d pictures unmade (log: %s)" % (
                    n, proc.returncode, len(missing), log.name))

    threads_of = [threading.Thread(target=run, args=(n, j)) for n, j in enumerate(jobs) if j]
    for t in threads_of:
        t.start()
    for t in threads_of:
        t.join()
    return failures


def split_jobs(rows, workers, work):
    """Row ids -> rows, and the job rows of each Blender process, dealt round."""
    by_id = {}
    jobs = [[] for _ in range(max(1, workers))]
    for i, r in enumerate(rows):
        rid = "r%04d" % i
        by_id[rid] = r
        jobs[i % len(jobs)].append({"id": rid, "png": os.path.join(work, rid + ".png"), "camera": r["camera"],
                                    "fallback": r.get("fallback"), "state": r["state"], "options": r["options"],
                                    "measure": "view" in r})
    return by_id, jobs


def digest_pass(blender, rows, workers, job):
    """picture -> content digest of each of ROWS (absent where the model cannot make it),
    taken by WORKERS Blender processes; prints how long it took."""
    started = time.time()
    work = tempfile.mkdtemp(prefix="room-digest-")
    by_id, jobs = split_jobs(rows, workers, work)
    out = {}

    def on_line(line):
        word = line.split()
        if word[0] == "DIGEST":
            out[by_id[word[1]]["picture"]] = word[2]
        return None  # a row the model cannot make is stale, and its render says why

    failures = blender_pass(blender, work, jobs, dict(job, digest_only=True), 1, False, on_line)
    print("digest pass: %d pictures in %.1f s (%d Blender processes)" % (len(rows), time.time() - started,
                                                                          len([j for j in jobs if j])), flush=True)
    for f in failures:
        print("render: digest " + f, file=sys.stderr)
    if not failures:
        shutil.rmtree(work, ignore_errors=True)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--slice", type=int, default=0, help="render at most N stale pictures, then stop")
    ap.add_argument("--only", default="", help="comma-separated patterns of pictures, e.g. 'rooms/view00*'")
    ap.add_argument("--workers", type=int, default=4, help="Blender processes side by side")
    ap.add_argument("--threads", type=int, default=2, help="render threads of each process")
    ap.add_argument("--digest-workers", type=int, default=8, help="Blender processes of the digest pass (one "
                                                                  "thread each)")
    # The shipped pictures are made at these defaults, so a plain run re-renders only what changed.
    ap.add_argument("--scale", type=float, default=1.0, help="render size over the canvas size")
    ap.add_argument("--engine", default="eevee", choices=["eevee", "cycles"])
    ap.add_argument("--samples", type=int, default=0, help="samples a pixel (default: 8 eevee, 128 cycles)")
    ap.add_argument("--spots-only", action="store_true", help="measure spots of every row, render nothing")
    ap.add_argument("--list", action="store_true", help="print the stale pictures and stop")
    ap.add_argument("--force", action="store_true", help="treat the chosen pictures as stale")
    ap.add_argument("--digests", metavar="FILE", help="write the content digest of each chosen picture to FILE "
                                                      "(JSON) and stop")
    ap.add_argument("--quality", type=int, default=80)
    args = ap.parse_args()
    samples = args.samples or (8 if args.engine == "eevee" else 128)
    render = {"engine": args.engine, "samples": samples, "scale": args.scale, "quality": args.quality}
    job = {"settings": SETTINGS, "engine": args.engine, "samples": samples, "scale": args.scale,
           "spots_only": args.spots_only}

    rows = table.parse()
    locks = load(SETTINGS)["locks"]
    manifest, spots = load(MANIFEST), load(SPOTS)
    patterns = [p for p in args.only.split(",") if p]
    chosen = [r for r in rows if not patterns or any(fnmatch.fnmatch(r["picture"], p) for p in patterns)]

    def recorded(r):
        """Whether R's picture exists and its record matches the row and has a digest."""
        e = manifest.get(r["picture"], {})
        return (os.path.exists(os.path.join(ART, r["picture"] + ".webp")) and "digest" in e
                and e.get("hash") == row_hash(r, render, e.get("clues", []), locks))

    blender = shutil.which("blender")
    if args.spots_only or args.force:
        stale = chosen
    else:
        stale = [r for r in chosen if not recorded(r)]
        check = [r for r in chosen if recorded(r)]
        if check or args.digests:
            if not blender:
                print("render: blender not found (Debian package blender); it is needed to tell what changed",
                      file=sys.stderr)
                return 2
            digests = digest_pass(blender, chosen if args.digests else check, args.digest_workers, job)
            if args.digests:
                save(args.digests, digests)
                print("wrote %d digests to %s" % (len(digests), args.digests))
                return 0
            changed = [r for r in check if digests.get(r["picture"]) != manifest[r["picture"]]["digest"]]
            print("%d of %d recorded pictures changed in the model" % (len(changed), len(check)))
            stale += changed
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
    if not blender:
        print("render: blender not found (Debian package blender)", file=sys.stderr)
        return 2

    work = tempfile.mkdtemp(prefix="room-render-")
    by_id, jobs = split_jobs(stale, args.workers, work)
    done = [0]
    started = time.time()

    def finish(rid, seconds, dig, found):
        r = by_id[rid]
        if "overlay" in r:
            spots.setdefault(r["view"], {})[r["overlay"]] = found.get(r["overlay"], [0, 0, 0, 0, 0])
        elif "view" in r:
            overlays = {k: v for k, v in spots.get(r["view"], {}).items() if k in {
                o["overlay"] for o in rows if o.get("view") == r["view"] and "overlay" in o}}
            spots[r["view"]] = dict(found, **overlays)
        if not args.spots_only:
            encode(os.path.join(work, rid + ".png"), r["picture"], args.quality)
            shown = clues_in(found)
            manifest[r["picture"]] = {"hash": row_hash(r, render, shown, locks), "clues": shown, "render": render,
                                      "digest": dig}
            save(MANIFEST, manifest)
        save(SPOTS, spots)
        done[0] += 1
        left = (time.time() - started) / done[0] * (len(stale) - done[0])
        print("[%3d/%d] %-28s %5.1f s   about %s left" % (done[0], len(stale), r["picture"], seconds, fmt(left)),
              flush=True)

    def on_line(line):
        word = line.split(" ", 4)
        if word[0] == "FAIL":
            return "%s: %s" % (by_id[word[1]]["picture"], line.split(" ", 2)[2] if len(word) > 2 else "failed")
        if word[0] == "MISS":
            return "%s: no model object %s" % (by_id[word[1]]["picture"], word[2])
        if word[0] == "ROW":
            finish(word[1], float(word[2]), word[3], json.loads(word[4]))
        return None

    failures = blender_pass(blender, work, jobs, job, args.threads, args.engine == "eevee", on_line)
    for f in failures:
        print("render: " + f, file=sys.stderr)
    print("made %d pictures in %s" % (done[0], fmt(time.time() - started)))
    if not failures:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

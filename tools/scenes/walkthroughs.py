"""Writes content/walkthroughs/ending1..3.txt: the checker's fewest taps to each ending,
from the title through the greeting windows, with an expect line at every milestone
(a lock opened, an item taken, a sequence played, the ending scene).

    /usr/bin/python3 tools/scenes/walkthroughs.py [BUILD_DIR]   # default: build
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


OUT = os.path.join(ROOT, "content", "walkthroughs")
LOCK_SUCCESS = {"Veskbox1Answer": 5, "Veskbox2Answer": 9, "Veskbox3Answer": 13, "Veskbox4Answer": 17,
                "Veskbox5Answer": 54, "Veskbox6Answer": 90, "Veskbox7Answer": 101}
# After the sequence's wait: the view it ends on and the flag it set.
SEQUENCE_END = {"VeskAmime1.Anime1": (51, 114), "VeskAmime2.Anime2": (59, 116)}
OUTCOMES = {1: "the study door, with all seven locks open",
            2: "the window, with the key put together",
            3: "the cellar stairs to the garden"}
PREAMBLE = """tap NewGame
wait 2.5
expect scene veskroom1
tap StoryClose
wait 1
tap HowtoClose
wait 1
"""


def milestones(lines):
    """The checker's script with expect lines after the taps that mark progress."""
    out, op, pending = [], None, None
    for line in lines:
        if line.startswith("# "):
            op = line[2:].strip()
            out.append(line)
            continue
        if line.startswith("wait") and pending:
            out.append(line)
            out.extend(pending)
            pending = None
            continue
        out.append(line)
        if not line.startswith("tap ") or op is None:
            continue
        cls, _, name = op.partition(".")
        pickup = re.fullmatch(r"Item(\d+)get1vesk", name)
        if line.endswith("/Answer") and cls in LOCK_SUCCESS:
            out.append("expect view %d" % LOCK_SUCCESS[cls])
        elif pickup:
            out.append("expect flag %s 1" % pickup.group(1))
        elif op in SEQUENCE_END:
            view, flag = SEQUENCE_END[op]
            out.append("expect flag %d 1" % flag)
            pending = ["expect view %d" % view]
        elif name.startswith("GameEnding"):
            out += ["wait 7", "expect scene veskending%s" % name[-1]]
    return out


def main(argv):
    build = argv[0] if argv else os.path.join(ROOT, "build")
    checker = os.path.join(build, "tools", "checker", "completability_check")
    with tempfile.TemporaryDirectory() as tmp:
        files = {n: os.path.join(tmp, "ending%d.txt" % n) for n in (1, 2, 3)}
        args = [checker, "--endings-only", "--content", os.path.join(ROOT, "content")]
        for n, f in files.items():
            args += ["--walkthrough", str(n), f]
        done = subprocess.run(args, capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit("completability_check failed:\n" + done.stdout + done.stderr)
        for n, f in files.items():
            with open(f) as src:
                body = milestones(src.read().splitlines())
            taps = sum(1 for line in body if line.startswith("tap "))
            head = ["# From a new game to ending %d, %s: the title, the two greeting" % (n, OUTCOMES[n]),
                    "# windows, then the completability checker's fewest taps, spelled out as %d taps" % taps,
                    "# on buttons (each lock symbol one of them), with an expect at every milestone.",
                    "# Written by tools/scenes/walkthroughs.py."]
            with open(os.path.join(OUT, "ending%d.txt" % n), "w") as dst:
                dst.write("\n".join(head) + "\n" + PREAMBLE + "\n".join(body) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Builds the country set of the consent scene's picker.

Writes content/countries.json (all ISO 3166-1 alpha-2 codes, sorted by code,
each with a display name and a flag picture path) and one PNG flag per code
in content/art/flags/XX.png.

Run by hand (see README.md next to this file); the build never runs it.
Python 3 standard library only, plus the rsvg-convert command.
"""

import argparse
import json
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

REPO_ROOT = pathlib.Path(__file__).resolve().parents[2]
DEFAULT_ISO_JSON = "/usr/share/iso-codes/json/iso_3166-1.json"
DEFAULT_FLAGS_DIR = "/tmp/flags/node_modules/flag-icons/flags/4x3"
FLAG_WIDTH = 80
FLAG_HEIGHT = 60

# The consent scene compares the picker's label text with these names exactly,
# leading space included. Keyed by the code whose entry must carry the name.
CONSENT_NAMES = {
    "IS": " Iceland",
    "IE": " Ireland",
    "GB": " United Kingdom of Great Britain",
    "IT": " Italy",
    "EE": " Estonia",
    "AT": " Austria",
    "NL": " Netherlands",
    "CY": " Cyprus",
    "GR": " Greece",
    "HR": " Croatia",
    "SE": " Sweden",
    "ES": " Spain",
    "SK": " Slovakia",
    "SI": " Slovenia",
    "DO": " Dominican Republic",
    "DK": " Denmark",
    "DE": " Germany",
    "NO": " Norway",
    "HU": " Hungary",
    "FI": " Finland",
    "FR": " France",
    "BG": " Bulgaria",
    "BE": " Belgium",
    "PL": " Poland",
    "PT": " Portugal",
    "MT": " Malta",
    "LV": " Latvia",
    "LT": " Lithuania",
    "LI": " Liechtenstein",
    "RO": " Romania",
    "LU": " Luxembourg",
}

# Only GB in CONSENT_NAMES differs from the ISO short name ("United
# Kingdom"); the consent check expects the longer form above, so that entry
# replaces the ISO name. Every other consent name equals the ISO name.
#
# Other names the game relies on that differ from the ISO data:
#  - KR: the ISO name is "Korea, Republic of"; the picker shows " Korea".
#  - CZ: the ISO name is "Czechia"; the picker shows " Czech Republic". It is
#    deliberately NOT in the consent list, so choosing it goes straight on.
#  - JP: the entry selected when the scene opens; pinned so it never drifts.
NAME_OVERRIDES = {
    "KR": " Korea",
    "CZ": " Czech Republic",
    "JP": " Japan",
}

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Chunks kept when repacking a PNG; everything else (bKGD, tEXt, ...) goes.
PNG_KEEP = {b"IHDR", b"PLTE", b"tRNS"}


def display_name(entry):
    """ISO English name with one leading space; common name where ISO has one."""
    code = entry["alpha_2"]
    if code in CONSENT_NAMES:
        return CONSENT_NAMES[code]
    if code in NAME_OVERRIDES:
        return NAME_OVERRIDES[code]
    name = entry.get("common_name") or entry["name"]
    return " " + name.strip()


def png_chunks(data):
    if data[:8] != PNG_SIGNATURE:
        raise ValueError("not a PNG")
    pos = 8
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def png_chunk(kind, body):
    crc = zlib.crc32(kind + body) & 0xFFFFFFFF
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)


def repack_png(data):
    """Drops ancillary chunks and recompresses the image data at level 9."""
    head = []
    idat = bytearray()
    for kind, body in png_chunks(data):
        if kind == b"IDAT":
            idat += body
        elif kind in PNG_KEEP:
            head.append(png_chunk(kind, body))
    raw = zlib.decompress(bytes(idat))
    packed = zlib.compress(raw, 9)
    return (PNG_SIGNATURE + b"".join(head) + png_chunk(b"IDAT", packed)
            + png_chunk(b"IEND", b""))


def rasterize(svg, width, height):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "flag.png")
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height),
                        "-o", out, str(svg)], check=True)
        return pathlib.Path(out).read_bytes()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--iso-json", default=DEFAULT_ISO_JSON)
    parser.add_argument("--flags-dir", default=DEFAULT_FLAGS_DIR,
                        help="folder of <code>.svg files, lower-case codes")
    parser.add_argument("--content", default=str(REPO_ROOT / "content"))
    parser.add_argument("--width", type=int, default=FLAG_WIDTH)
    parser.add_argument("--height", type=int, default=FLAG_HEIGHT)
    args = parser.parse_args()

    if shutil.which("rsvg-convert") is None:
        sys.exit("rsvg-convert not found (Debian package librsvg2-bin)")

    with open(args.iso_json, encoding="utf-8") as f:
        entries = json.load(f)["3166-1"]
    entries.sort(key=lambda e: e["alpha_2"])

    countries = [{"code": e["alpha_2"], "name": display_name(e),
                  "flag": "flags/%s.png" % e["alpha_2"]} for e in entries]

    # Sanity checks on what the game depends on.
    codes = [c["code"] for c in countries]
    if len(codes) != 249 or len(set(codes)) != 249:
        sys.exit("expected 249 distinct codes, got %d" % len(set(codes)))
    names = [c["name"] for c in countries]
    if len(set(names)) != len(names):
        sys.exit("display names are not unique")
    by_code = {c["code"]: c["name"] for c in countries}
    for code, name in {**NAME_OVERRIDES, **CONSENT_NAMES}.items():
        if by_code.get(code) != name:
            sys.exit("name for %s is %r, expected %r"
                     % (code, by_code.get(code), name))
    for name in names:
        if not name.startswith(" ") or name[1:2].isspace() or len(name) < 2:
            sys.exit("bad display name %r" % name)

    flags_out = pathlib.Path(args.content) / "art" / "flags"
    flags_out.mkdir(parents=True, exist_ok=True)
    for old in flags_out.glob("*.png"):
        old.unlink()
    flags_in = pathlib.Path(args.flags_dir)
    for code in codes:
        svg = flags_in / ("%s.svg" % code.lower())
        if not svg.is_file():
            sys.exit("no flag picture for %s at %s" % (code, svg))
        png = repack_png(rasterize(svg, args.width, args.height))
        (flags_out / ("%s.png" % code)).write_bytes(png)

    doc = {
        "order_note": "Sorted by code. The picker shows JP first, KR second, "
                      "then the rest in this order.",
        "countries": countries,
    }
    out_json = pathlib.Path(args.content) / "countries.json"
    with open(out_json, "w", encoding="utf-8", newline="\n") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
    total = sum(p.stat().st_size for p in flags_out.glob("*.png"))
    print("wrote %s and %d flags (%d bytes)" % (out_json, len(codes), total))


if __name__ == "__main__":
    main()

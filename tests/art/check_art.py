#!/usr/bin/python3
"""Checks the committed artwork against the picture table and against a fresh generator run.

1. Every identifier the program embeds has its PNG with the right size and channels
   (RGBA where the picture has an alpha channel, RGB where it has none), without metadata
   chunks, listed once in res/png.rc and in res/art/images.csv; 190 has none.
2. res/art/make_art.py, run into a temporary folder, reproduces every committed file
   byte for byte (pictures, resource lines, list, contact sheet).
"""

import os
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# (ids, width, height, alpha): the pictures the windows load and the sizes they are laid out for.
EXPECTED = [
    ([131], 610, 461, True), ([132], 600, 450, False), (range(133, 137), 26, 34, False),
    (range(137, 141), 260, 69, True), ([141], 410, 611, True), ([142], 400, 600, False),
    ([143], 48, 16, True), (range(144, 148), 26, 34, False), ([148], 232, 132, True),
    ([149], 204, 104, True), (range(150, 154), 26, 34, False), ([154], 330, 150, True),
    ([155], 320, 140, False), (range(156, 159), 55, 24, False), (range(159, 162), 12, 12, False),
    (range(162, 171), 55, 24, False), ([171], 410, 479, True), ([172], 400, 468, True),
    (range(173, 177), 12, 12, False), (range(177, 181), 259, 85, True),
    (range(181, 185), 266, 60, True), ([185], 541, 402, True), (range(186, 190), 266, 60, True),
    ([201], 191, 9, True), ([202], 191, 9, True), ([203], 40, 20, True),
    (range(204, 208), 266, 60, True), (range(208, 212), 58, 18, False),
]

GENERATED = ["res/png.rc", "res/art/images.csv", "docs/screens/artwork.png"]

failures = []


def fail(msg):
    failures.append(msg)


def png_chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, chunks = 8, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.append((kind.decode("ascii"), data[pos + 8:pos + 8 + length]))
        pos += 12 + length
    return chunks


def check_table():
    expected = {}
    for ids, w, h, alpha in EXPECTED:
        for i in ids:
            expected[i] = (w, h, alpha)
    if sorted(expected) != list(range(131, 190)) + list(range(201, 212)):
        fail("test table does not cover 131-189 and 201-211")
    png_dir = os.path.join(ROOT, "res", "png")
    present = sorted(int(n[:-4]) for n in os.listdir(png_dir) if n.endswith(".png"))
    extra, lacking = sorted(set(present) - set(expected)), sorted(set(expected) - set(present))
    if extra or lacking:
        fail("res/png: unexpected pictures %s, missing pictures %s" % (extra, lacking))
    if os.path.exists(os.path.join(png_dir, "190.png")):
        fail("190 must not be a picture")
    for i, (w, h, alpha) in sorted(expected.items()):
        path = os.path.join(png_dir, "%d.png" % i)
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            chunks = png_chunks(f.read())
        names = [k for k, _ in chunks]
        if names[0] != "IHDR" or names[-1] != "IEND" or set(names) - {"IHDR", "IDAT", "IEND"}:
            fail("%d.png has chunks %s (only IHDR, IDAT, IEND wanted)" % (i, names))
        pw, ph, depth, ctype = struct.unpack(">IIBB", chunks[0][1][:10])
        want_type = 6 if alpha else 2
        if (pw, ph) != (w, h):
            fail("%d.png is %dx%d, wants %dx%d" % (i, pw, ph, w, h))
        if (depth, ctype) != (8, want_type):
            fail("%d.png has depth %d colour type %d, wants 8/%d" % (i, depth, ctype, want_type))

    with open(os.path.join(ROOT, "res", "png.rc"), encoding="utf-8") as f:
        rc = [ln.split("//")[0].split() for ln in f if ln.strip() and not ln.startswith("//")]
    rc_ids = [int(parts[0]) for parts in rc]
    if rc_ids != sorted(expected):
        fail("res/png.rc lists %s" % rc_ids)
    for parts in rc:
        if parts[1:] != ["PNG", '"png/%s.png"' % parts[0]]:
            fail("res/png.rc line %s" % " ".join(parts))

    with open(os.path.join(ROOT, "res", "art", "images.csv"), encoding="utf-8") as f:
        rows = [ln.strip().split(",") for ln in f][1:]
    listed = {int(r[0]): (int(r[1]), int(r[2]), r[3] == "1") for r in rows}
    if listed != expected:
        fail("res/art/images.csv differs from the picture table")


def check_reproducible():
    with tempfile.TemporaryDirectory(prefix="rz-art-") as tmp:
        run = subprocess.run([sys.executable, os.path.join(ROOT, "res", "art", "make_art.py"),
                              "--out", tmp], capture_output=True, text=True)
        if run.returncode != 0:
            fail("generator failed: %s" % (run.stderr or run.stdout).strip())
            return
        made = sorted(os.listdir(os.path.join(tmp, "res", "png")))
        committed = sorted(os.listdir(os.path.join(ROOT, "res", "png")))
        if made != committed:
            fail("res/png: not drawn by the generator %s, not committed %s"
                 % (sorted(set(committed) - set(made)), sorted(set(made) - set(committed))))
        for rel in ["res/png/" + n for n in made] + GENERATED:
            a = os.path.join(tmp, rel)
            b = os.path.join(ROOT, rel)
            if not os.path.exists(b):
                fail("%s is not committed" % rel)
                continue
            with open(a, "rb") as fa, open(b, "rb") as fb:
                if fa.read() != fb.read():
                    fail("%s differs from the generator's output (run res/art/make_art.py)" % rel)


def main():
    check_table()
    check_reproducible()
    for msg in failures:
        print("FAIL:", msg)
    if failures:
        return 1
    print("artwork: %d pictures match the table and the generator" %
          len(os.listdir(os.path.join(ROOT, "res", "png"))))
    return 0


if __name__ == "__main__":
    sys.exit(main())

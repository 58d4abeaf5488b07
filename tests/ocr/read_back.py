#!/usr/bin/env python3
"""Reads the Chinese texts of the program's windows back from their pictures with OCR.

Usage: read_back.py DIR [DPI...]

DIR holds the pictures that tools/screens.sh --texts makes: <window>-<dpi>.png, and beside each one
<window>-<dpi>.png.texts with the texts its controls draw and where ("left top width height<TAB>text").
Each such text is cut out of its picture, enlarged three times, turned grey and read back with tesseract
(chi_sim); the texts that the windows' pictures carry (PICTURE_TEXTS) are read from the whole window. A text
passes when what is read holds it with at most a character or two of noise per line; a line that does not
read back fails. The last line says how many texts passed and failed.
"""
import os
import subprocess
import sys
import tempfile
import unicodedata

# Every window the test must see, at every dpi asked for.
WINDOWS = ["agreement", "main", "overlay-0", "overlay-50", "overlay-100", "prompt-kind1", "prompt-kind2",
           "prompt-kind3", "prompt-kind4", "feedback-question"]

# Texts that lie in a window's pictures rather than in its controls, read from the whole window.
PICTURE_TEXTS = {
    "agreement": ["系统文件修复工具", "开始运行"],
    "feedback-question": ["本工具是否解决了您的问题?", "未解决"],
    "prompt-kind1": ["提示"],
}

MARGIN = 4  # pixels around a control's rectangle, for the strokes that touch its edge


def normalise(text):
    """Full-width and half-width forms alike (，and , ; ？ and ?), no white space."""
    return "".join(unicodedata.normalize("NFKC", text).split())


def allowed_errors(expected, lines):
    """A character or two of OCR noise per line, none in a word of three characters or fewer."""
    if len(expected) <= 3:
        return 0
    per_line = 1 if len(expected) <= 10 else 2
    return per_line * max(1, lines)


def distance_in(expected, read):
    """The fewest edits that turn `expected` into some stretch of `read` (noise around the text is free)."""
    previous = [0] * (len(read) + 1)
    for i, wanted in enumerate(expected, 1):
        current = [i] + [0] * len(read)
        for j, got in enumerate(read, 1):
            current[j] = min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (wanted != got))
        previous = current
    return min(previous)


def ocr(picture, crop=None):
    """Lines of text tesseract reads in the crop "WxH+X+Y" of the picture, enlarged three times, as a block; in
    the whole picture as sparse text wherever it stands."""
    with tempfile.TemporaryDirectory() as work:
        big = os.path.join(work, "big.png")
        command = ["convert", picture]
        if crop:
            command += ["-crop", crop, "+repage"]
        subprocess.run(command + ["-resize", "300%", "-colorspace", "Gray", big], check=True)
        env = dict(os.environ, OMP_THREAD_LIMIT="1")
        result = subprocess.run(["tesseract", big, "-", "-l", "chi_sim", "--psm", "6" if crop else "11"], env=env, check=True,
                                capture_output=True, text=True, timeout=300)
        return [line for line in (normalise(l) for l in result.stdout.splitlines()) if line]


def crop_of(picture, left, top, width, height):
    size = subprocess.run(["identify", "-format", "%w %h", picture], check=True, capture_output=True,
                          text=True).stdout.split()
    right = min(int(size[0]), left + width + MARGIN)
    bottom = min(int(size[1]), top + height + MARGIN)
    left, top = max(0, left - MARGIN), max(0, top - MARGIN)
    return f"{right - left}x{bottom - top}+{left}+{top}"


def check(name, expected, lines):
    wanted = normalise(expected)
    read = "".join(lines)
    errors = distance_in(wanted, read)
    limit = allowed_errors(wanted, len(lines))
    ok = errors <= limit
    print(f"{'ok  ' if ok else 'FAIL'} {name}: \"{expected}\" read as \"{' / '.join(lines)}\" "
          f"({errors} off, {limit} allowed)", flush=True)
    return ok


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = sys.argv[1]
    dpis = sys.argv[2:] or ["96", "120"]
    passed = failed = 0
    for dpi in dpis:
        for window in WINDOWS:
            picture = os.path.join(folder, f"{window}-{dpi}.png")
            if not os.path.exists(picture) or not os.path.exists(picture + ".texts"):
                print(f"FAIL {window}-{dpi}: no picture or no list of its texts", flush=True)
                failed += 1
                continue
            with open(picture + ".texts", encoding="utf-8") as listing:
                entries = [line.rstrip("\n").split("\t", 1) for line in listing if "\t" in line]
            for place, text in entries:
                left, top, width, height = (int(v) for v in place.split())
                lines = ocr(picture, crop_of(picture, left, top, width, height))
                if check(f"{window}-{dpi}", text, lines):
                    passed += 1
                else:
                    failed += 1
            if window in PICTURE_TEXTS:
                lines = ocr(picture)
                for text in PICTURE_TEXTS[window]:
                    # Only the line that holds the text counts, not the whole window's reading.
                    best = min(lines or [""], key=lambda line: distance_in(normalise(text), line))
                    if check(f"{window}-{dpi} (picture)", text, [best]):
                        passed += 1
                    else:
                        failed += 1
    if passed == 0:
        failed += 1
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

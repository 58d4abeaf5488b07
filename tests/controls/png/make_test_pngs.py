#!/usr/bin/env python3
"""Writes the test pictures of the controls' end-to-end tests: flat colours that pixel checks can tell apart.

Run with Debian's python3 (PIL): /usr/bin/python3 make_test_pngs.py  (writes next to this script).
"""
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))

RED = (255, 0, 0, 255)
GREEN = (0, 255, 0, 255)
BLUE = (0, 0, 255, 255)
GREY = (128, 128, 128, 255)
MAGENTA = (255, 0, 255, 255)
TEAL = (0, 128, 128, 255)
BLACK = (0, 0, 0, 255)
CLEAR = (0, 0, 0, 0)


def solid(size, colour):
    return Image.new("RGBA", size, colour)


def save(image, name):
    image.save(os.path.join(HERE, name), optimize=False)


def main():
    # Check mark strip: unchecked cell red, checked cell blue, unused third cell magenta.
    strip = solid((48, 16), MAGENTA)
    strip.paste(RED, (0, 0, 16, 16))
    strip.paste(BLUE, (16, 0, 32, 16))
    save(strip, "check_strip.png")

    # Owner-drawn button set: the normal picture is see-through on its left half, so what shows there is the
    # button's background snapshot.
    normal = solid((40, 24), CLEAR)
    normal.paste(RED, (20, 0, 40, 24))
    save(normal, "gdi_normal.png")
    save(solid((40, 24), BLUE), "gdi_pressed.png")
    save(solid((40, 24), GREEN), "gdi_hover.png")
    save(solid((40, 24), GREY), "gdi_disabled.png")

    # Self-painted button set: each state's colour with a magenta last column and row, which are never drawn.
    for name, colour in (("normal", RED), ("hover", GREEN), ("pressed", BLUE), ("disabled", GREY)):
        picture = solid((20, 20), MAGENTA)
        picture.paste(colour, (0, 0, 19, 19))
        save(picture, "png_%s.png" % name)

    # Background of the state-info static: black with a teal piece at (10, 5)-(50, 25).
    back = solid((60, 30), BLACK)
    back.paste(TEAL, (10, 5, 50, 25))
    save(back, "state_back.png")


if __name__ == "__main__":
    main()

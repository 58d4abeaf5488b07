#!/usr/bin/python3
"""Draws every embedded PNG of rezazazu from code.

Usage: make_art.py [--out DIR]

Writes, under DIR (default: the repository root):
  res/png/<id>.png         one picture per resource identifier
  res/png.rc               the resource lines that embed them (type "PNG")
  res/art/images.csv       id,width,height,alpha of every picture
  docs/screens/artwork.png contact sheet of all pictures on a checkerboard

Needs Debian's python3-pil and fonts-noto-cjk. The output is deterministic: the same
packages give the same bytes, so the committed pictures can be checked against a fresh run.
"""

import argparse
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# Shapes are drawn at SS times the size and reduced by area averaging: smooth edges,
# no dependence on the resampling filter's rounding.
SS = 4

FONT_REGULAR = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
FONT_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
FONT_INDEX_SC = 2  # "Noto Sans CJK SC" inside the collections

# Palette: blues, white and cool greys.
NAVY = (17, 51, 110)
NAVY_DEEP = (10, 33, 77)
BLUE = (38, 124, 236)
BLUE_LIGHT = (70, 152, 250)
BLUE_DARK = (22, 88, 186)
CYAN = (74, 210, 248)
SKY = (168, 198, 242)
BAND = (241, 242, 246)
WHITE = (255, 255, 255)
INK = (33, 44, 61)
INK_MID = (98, 108, 122)
INK_LIGHT = (150, 158, 170)
LINE = (226, 230, 237)
GREY_BTN = (172, 180, 192)
GREY_DARK = (120, 130, 144)
SHADOW = (12, 28, 58)

# (first id, last id, width, height, alpha) for every picture.
TABLE = [
    (131, 131, 610, 461, True),
    (132, 132, 600, 450, False),
    (133, 136, 26, 34, False),
    (137, 140, 260, 69, True),
    (141, 141, 410, 611, True),
    (142, 142, 400, 600, False),
    (143, 143, 48, 16, True),
    (144, 147, 26, 34, False),
    (148, 148, 232, 132, True),
    (149, 149, 204, 104, True),
    (150, 153, 26, 34, False),
    (154, 154, 330, 150, True),
    (155, 155, 320, 140, False),
    (156, 158, 55, 24, False),
    (159, 161, 12, 12, False),
    (162, 164, 55, 24, False),
    (165, 167, 55, 24, False),
    (168, 170, 55, 24, False),
    (171, 171, 410, 479, True),
    (172, 172, 400, 468, True),
    (173, 176, 12, 12, False),
    (177, 180, 259, 85, True),
    (181, 184, 266, 60, True),
    (185, 185, 541, 402, True),
    (186, 189, 266, 60, True),
    (201, 201, 191, 9, True),
    (202, 202, 191, 9, True),
    (203, 203, 40, 20, True),
    (204, 207, 266, 60, True),
    (208, 211, 58, 18, False),
]

# What each picture is, for the resource script and the contact sheet.
ROLES = {
    131: "agreement frame", 132: "agreement page", 133: "agreement close",
    137: "start button", 141: "main frame", 142: "main panel", 143: "check box cells",
    144: "main close", 148: "overlay frame", 149: "overlay panel", 150: "minimise",
    154: "prompt frame", 155: "prompt panel", 156: "prompt Cancel", 159: "prompt close",
    162: "prompt No", 165: "prompt Confirm", 168: "prompt Yes", 171: "feedback frame",
    172: "feedback panel", 173: "feedback close", 177: "repair button", 181: "answer solved",
    185: "spare illustration", 186: "answer not solved", 201: "progress track",
    202: "progress fill", 203: "spare badge", 204: "answer other", 208: "more tools",
}


def table_rows():
    for first, last, w, h, alpha in TABLE:
        for i in range(first, last + 1):
            yield i, w, h, alpha


# ---------------------------------------------------------------- drawing helpers

_fonts = {}


def font(size, bold=False):
    key = (size, bold)
    if key not in _fonts:
        path = FONT_BOLD if bold else FONT_REGULAR
        if not os.path.exists(path):
            sys.exit("make_art: %s is missing (Debian package fonts-noto-cjk)" % path)
        _fonts[key] = ImageFont.truetype(path, size, index=FONT_INDEX_SC)
    return _fonts[key]


def canvas(w, h, color=(0, 0, 0, 0)):
    if len(color) == 3:
        color = color + (255,)
    return Image.new("RGBA", (w, h), color)


class Mask:
    """A coverage mask drawn at SS times the size; done() reduces it to the real size."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.im = Image.new("L", (w * SS, h * SS), 0)
        self.d = ImageDraw.Draw(self.im)

    @staticmethod
    def _box(box):
        x0, y0, x1, y1 = box
        return [round(x0 * SS), round(y0 * SS), round(x1 * SS) - 1, round(y1 * SS) - 1]

    def rect(self, box, fill=255):
        self.d.rectangle(self._box(box), fill=fill)
        return self

    def rrect(self, box, r, fill=255):
        self.d.rounded_rectangle(self._box(box), radius=round(r * SS), fill=fill)
        return self

    def ellipse(self, box, fill=255):
        self.d.ellipse(self._box(box), fill=fill)
        return self

    def circle(self, cx, cy, r, fill=255):
        return self.ellipse((cx - r, cy - r, cx + r, cy + r), fill)

    def polygon(self, pts, fill=255):
        self.d.polygon([(x * SS, y * SS) for x, y in pts], fill=fill)
        return self

    def line(self, pts, width, fill=255, caps=True):
        sp = [(x * SS, y * SS) for x, y in pts]
        self.d.line(sp, width=round(width * SS), fill=fill, joint="curve")
        if caps:
            r = width * SS / 2
            for x, y in (sp[0], sp[-1]):
                self.d.ellipse([x - r, y - r, x + r, y + r], fill=fill)
        return self

    def done(self):
        return self.im.resize((self.w, self.h), Image.BOX)


def scale_alpha(mask, opacity):
    if opacity >= 1:
        return mask
    return mask.point([int(v * opacity + 0.5) for v in range(256)])


def paint(img, mask, src, opacity=1.0):
    """Composites a colour or an RGBA picture through a coverage mask onto img."""
    if isinstance(src, tuple):
        a = src[3] / 255 if len(src) == 4 else 1.0
        layer = Image.new("RGBA", img.size, src[:3] + (0,))
        alpha = scale_alpha(mask, a * opacity)
    else:
        layer = src.copy()
        alpha = scale_alpha(ImageChops.multiply(src.getchannel("A"), mask), opacity)
    layer.putalpha(alpha)
    img.alpha_composite(layer)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def vgrad(w, h, stops):
    """Vertical gradient; stops are (y in pixels, colour) in order."""
    col = Image.new("RGBA", (1, h))
    for y in range(h):
        yc = y + 0.5
        c = stops[-1][1]
        if yc <= stops[0][0]:
            c = stops[0][1]
        else:
            for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
                if y0 <= yc <= y1:
                    c = mix(c0, c1, (yc - y0) / max(y1 - y0, 1e-9))
                    break
        if len(c) == 3:
            c = c + (255,)
        col.putpixel((0, y), c)
    return col.resize((w, h), Image.NEAREST)


def shifted(mask, dx, dy):
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (dx, dy))
    return out


def shadow(img, mask, dx, dy, blur, color=SHADOW, opacity=0.35):
    m = shifted(mask, dx, dy).filter(ImageFilter.GaussianBlur(blur))
    paint(img, m, color, opacity)


def glow(img, box, blur, color, opacity, clip=None):
    m = Mask(*img.size).ellipse(box).done().filter(ImageFilter.GaussianBlur(blur))
    if clip is not None:
        m = ImageChops.multiply(m, clip)
    paint(img, m, color, opacity)


def text_mask(size, s, x, y, f, spacing=0):
    """Mask of text s with its baseline's left end at (x, y), on whole pixels."""
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    x, y = int(round(x)), int(round(y))
    if spacing:
        for ch in s:
            d.text((x, y), ch, font=f, fill=255, anchor="ls")
            x += int(round(f.getlength(ch) + spacing))
    else:
        d.text((x, y), s, font=f, fill=255, anchor="ls")
    return m


def text_width(s, f, spacing=0):
    if spacing:
        return sum(int(round(f.getlength(ch) + spacing)) for ch in s) - spacing
    return f.getlength(s)


def ink_box(s, f):
    return f.getbbox(s, anchor="ls")


def text(img, s, x, y, size, color, bold=False, spacing=0, opacity=1.0):
    """Draws text with its baseline's left end at (x, y); returns its advance width."""
    f = font(size, bold)
    paint(img, text_mask(img.size, s, x, y, f, spacing), color, opacity)
    return text_width(s, f, spacing)


def text_center(img, s, cx, cy, size, color, bold=False, spacing=0, opacity=1.0,
                halo=None):
    """Draws text with its ink centred on (cx, cy)."""
    f = font(size, bold)
    l, t, r, b = ink_box(s, f)
    if spacing:
        boxes = [ink_box(ch, f) for ch in s]
        adv = sum(int(round(f.getlength(ch) + spacing)) for ch in s[:-1])
        l, r = boxes[0][0], adv + boxes[-1][2]
        t, b = min(bx[1] for bx in boxes), max(bx[3] for bx in boxes)
    x = cx - (l + r) / 2
    y = cy - (t + b) / 2
    m = text_mask(img.size, s, x, y, f, spacing)
    if halo is not None:
        color_h, dy, blur, op = halo
        shadow(img, m, 0, dy, blur, color_h, op)
    paint(img, m, color, opacity)


# ---------------------------------------------------------------- icons

def shield_points(cx, top, h):
    """Outline of a shield, h tall, as a polygon; symmetric about cx."""
    w = h * 0.84
    hw = w / 2
    pts = []

    def bez(p0, p1, p2, p3, n=24):
        for i in range(n + 1):
            t = i / n
            u = 1 - t
            pts.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                        u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))

    # right half from the top centre down to the point, then the mirror image back up
    bez((cx, top), (cx + hw * 0.45, top + h * 0.10), (cx + hw * 0.8, top + h * 0.11),
        (cx + hw, top + h * 0.12))
    bez((cx + hw, top + h * 0.12), (cx + hw, top + h * 0.30), (cx + hw, top + h * 0.42),
        (cx + hw, top + h * 0.48))
    bez((cx + hw, top + h * 0.48), (cx + hw, top + h * 0.76), (cx + hw * 0.42, top + h * 0.92),
        (cx, top + h))
    right = list(pts)
    left = [(2 * cx - x, y) for x, y in reversed(right)]
    return right + left


def check_points(cx, cy, s):
    """A tick about s wide, centred on (cx, cy)."""
    return [(cx - 0.42 * s, cy + 0.02 * s), (cx - 0.12 * s, cy + 0.30 * s),
            (cx + 0.44 * s, cy - 0.28 * s)]


def emblem(img, cx, top, h, base=(BLUE_LIGHT, BLUE_DARK), rim=0.35, tick=WHITE):
    """The tool's emblem: a gradient shield with a tick."""
    w, hh = img.size
    m = Mask(w, hh).polygon(shield_points(cx, top, h)).done()
    g = vgrad(w, hh, [(top, mix(base[0], WHITE, 0.15)), (top + h, base[1])])
    paint(img, m, g)
    # light inner rim, so the shield reads on dark and light grounds alike
    inner = Mask(w, hh).polygon(shield_points(cx, top + h * 0.07, h * 0.86)).done()
    ring = ImageChops.subtract(m, inner)
    paint(img, ring, WHITE, rim)
    tm = Mask(w, hh).line(check_points(cx, top + h * 0.47, h * 0.46), max(1.2, h * 0.085)).done()
    paint(img, tm, tick)


def cross_mask(w, h, cx, cy, size, width):
    d = size / 2
    return (Mask(w, h).line([(cx - d, cy - d), (cx + d, cy + d)], width, caps=False)
            .line([(cx - d, cy + d), (cx + d, cy - d)], width, caps=False).done())


# ---------------------------------------------------------------- frames

def frame(size, inset, content, blur, dy, opacity, outline=0.22):
    """Shadow image of a window pair: the panel (a copy of its content) in a soft shadow."""
    w, h = size
    l, t, r, b = inset
    img = canvas(w, h)
    box = (l, t, w - r, h - b)
    panel = Mask(w, h).rect(box).done()
    shadow(img, panel, 0, dy, blur, SHADOW, opacity)
    # a hairline just outside the panel gives it a crisp edge against light desktops
    edge = Mask(w, h).rect((l - 1, t - 1, w - r + 1, h - b + 1)).done()
    paint(img, ImageChops.subtract(edge, panel), SHADOW, outline)
    img.alpha_composite(content.convert("RGBA"), (l, t))
    return img


# ---------------------------------------------------------------- buttons

def pill_button(size, body, radius, top_color, bottom_color, caption, cap_size, cap_color,
                shadow_color, shadow_opacity, shadow_blur=4, shadow_dy=3, press=0, icon=None,
                spacing=0, highlight=0.28):
    """A rounded button with a gradient face, a top highlight, a drop shadow and a caption."""
    w, h = size
    img = canvas(w, h)
    x0, y0, x1, y1 = body
    m = Mask(w, h).rrect(body, radius).done()
    shadow(img, m, 0, shadow_dy, shadow_blur, shadow_color, shadow_opacity)
    paint(img, m, vgrad(w, h, [(y0, top_color), (y1, bottom_color)]))
    if highlight:
        lower = Mask(w, h).rrect((x0, y0 + 1.2, x1, y1 + 1.2), radius).done()
        paint(img, ImageChops.subtract(m, lower), WHITE, highlight)
    cx = (x0 + x1) / 2
    cy = (y0 + y1) / 2 + press
    f = font(cap_size, True)
    if icon is None:
        text_center(img, caption, cx, cy, cap_size, cap_color, True, spacing)
    else:
        draw_icon, icon_w, gap = icon
        tw = text_width(caption, f, spacing)
        left = cx - (icon_w + gap + tw) / 2
        draw_icon(img, left, cy)
        text_center(img, caption, left + icon_w + gap + tw / 2, cy, cap_size, cap_color, True,
                    spacing)
    return img


# ---------------------------------------------------------------- pictures

def agreement_page():
    """132: the start page, 600x450."""
    w, h = 600, 450
    img = vgrad(w, h, [(0, NAVY_DEEP), (240, NAVY), (410, (27, 76, 158))])
    # large faint circles give the page depth without competing with the title
    ring = Mask(w, h)
    ring.circle(560, 40, 190).circle(560, 40, 188, fill=0)
    ring.circle(30, 420, 150).circle(30, 420, 148, fill=0)
    paint(img, ring.done(), WHITE, 0.10)
    paint(img, Mask(w, h).circle(560, 40, 150).done(), WHITE, 0.035)
    paint(img, Mask(w, h).circle(30, 420, 110).done(), WHITE, 0.03)
    glow(img, (170, 10, 430, 170), 40, (60, 140, 255), 0.45)
    emblem(img, 300, 38, 70)
    text_center(img, "rezazazu", 300, 146, 42, WHITE, True,
                halo=((0, 0, 0), 2, 3, 0.35))
    text_center(img, "系统文件修复工具", 300, 194, 19, SKY, spacing=3)
    # a thin rule and a one-line promise under the subtitle
    rule = Mask(w, h).rect((250, 216, 350, 217)).done()
    paint(img, rule, SKY, 0.35)
    text_center(img, "使用系统自带命令 · 安全修复受损的系统文件", 300, 236, 12, (126, 160, 214))
    band = Mask(w, h).rect((0, 410, w, h)).done()
    paint(img, band, BAND)
    paint(img, Mask(w, h).rect((0, 409, w, 410)).done(), (214, 220, 230))
    return img


def caption_buttons(bg, box, glyph):
    """Close or minimise set (normal, pressed, hover, disabled) cut from its background."""
    base = bg.crop(box)
    w, h = base.size
    cx, cy = w / 2, h / 2
    if glyph == "close":
        g = cross_mask(w, h, cx, cy, 9, 1.35)
    else:
        # on whole pixels, so the bar stays sharp
        g = Mask(w, h).rect((cx - 5, cy, cx + 5, cy + 1)).done()
    out = []
    for state in ("normal", "pressed", "hover", "disabled"):
        img = base.copy()
        if state == "hover":
            paint(img, Mask(w, h).rect((0, 0, w, h)).done(), WHITE, 0.16)
        elif state == "pressed":
            paint(img, Mask(w, h).rect((0, 0, w, h)).done(), (0, 0, 0), 0.22)
        paint(img, g, WHITE, 0.4 if state == "disabled" else 1.0)
        out.append(img)
    return out


def start_buttons():
    """137-140: 开始运行 on a blue pill; 140 grey."""
    size = (260, 69)
    body = (5, 3, 255, 61)
    common = dict(radius=29, caption="开始运行", cap_size=24, spacing=4)
    normal = pill_button(size, body, top_color=(72, 160, 255), bottom_color=(30, 112, 234),
                         cap_color=WHITE, shadow_color=(0, 8, 30), shadow_opacity=0.45, **common)
    pressed = pill_button(size, body, top_color=(36, 116, 226), bottom_color=(24, 90, 196),
                          cap_color=(232, 240, 255), shadow_color=(0, 8, 30),
                          shadow_opacity=0.30, shadow_dy=1, press=1, highlight=0.12, **common)
    hover = pill_button(size, body, top_color=(104, 180, 255), bottom_color=(48, 132, 246),
                        cap_color=WHITE, shadow_color=(0, 8, 30), shadow_opacity=0.50,
                        shadow_blur=5, **common)
    disabled = pill_button(size, body, top_color=(150, 160, 176), bottom_color=(122, 133, 150),
                           cap_color=(226, 230, 236), shadow_color=(0, 8, 30),
                           shadow_opacity=0.30, highlight=0.18, **common)
    return [normal, pressed, hover, disabled]


def main_panel():
    """142: the main window's face, 400x600."""
    w, h = 400, 600
    img = canvas(w, h, WHITE)
    hero_bottom = 196
    hero = vgrad(w, h, [(0, NAVY), (50, NAVY), (hero_bottom, (36, 108, 214))])
    hm = Mask(w, h)
    hm.rect((0, 0, w, 150))
    # the hero ends in a wide, shallow arc
    hm.ellipse((-260, 40, w + 260, hero_bottom + 4))
    hero_mask = hm.done()
    paint(img, hero_mask, hero)
    title_line = Mask(w, h).rect((0, 50, w, 51)).done()
    paint(img, title_line, WHITE, 0.08)
    # title: emblem and name; close and minimise sit at the top right
    emblem(img, 27, 13, 24)
    text(img, "rezazazu", 46, 31, 17, WHITE, True)
    x = 46 + text_width("rezazazu", font(17, True)) + 10
    paint(img, Mask(w, h).rect((x, 19, x + 1, 33)).done(), WHITE, 0.3)
    text(img, "系统文件修复工具", x + 10, 31, 12, SKY)
    # hero: emblem in soft rings, and what the tool is for
    clip = hero_mask
    glow(img, (120, 50, 280, 170), 30, (90, 170, 255), 0.45, clip)
    rings = Mask(w, h)
    for r in (58, 44):
        rings.circle(200, 108, r).circle(200, 108, r - 1.2, fill=0)
    paint(img, rings.done(), WHITE, 0.16)
    paint(img, Mask(w, h).circle(200, 108, 43).done(), WHITE, 0.07)
    emblem(img, 200, 79, 58)
    text_center(img, "检测并修复受损的 Windows 系统文件", 200, 176, 13, (214, 230, 252))
    # explanation under the repair button (the button itself is a separate picture)
    card = (24, 318, 376, 522)
    cm = Mask(w, h).rrect(card, 8).done()
    paint(img, cm, (246, 248, 251))
    paint(img, ImageChops.subtract(cm, Mask(w, h).rrect((25, 319, 375, 521), 7).done()), LINE)
    paint(img, Mask(w, h).rrect((40, 336, 43, 350), 1.5).done(), BLUE)
    text(img, "修复说明", 51, 348, 14, INK, True)
    lines = [
        "使用系统自带命令修复损坏的系统文件，",
        "不改动您的个人文件和已安装的软件。",
        "第一步：本地扫描修复（sfc /scannow）",
        "第二步：联网后自动在线修复（DISM）",
        "修复过程可能需要数十分钟，请保持电脑开机",
        "并耐心等待，期间不要关闭本工具。",
    ]
    y = 378
    for i, s in enumerate(lines):
        if i in (0, 2, 3, 4):
            paint(img, Mask(w, h).circle(46, y - 4.5, 2).done(), (120, 160, 220))
        text(img, s, 54, y, 13, INK_MID)
        y += 22 if i in (0, 4) else 26
    # bottom strip: version text and feedback link are drawn on it at run time
    paint(img, Mask(w, h).rect((0, 566, w, 567)).done(), LINE)
    return img


def local_buttons():
    """177-180: the large repair button 一键修复."""
    size = (259, 85)
    body = (6, 4, 253, 74)

    def tick_icon(color, face):
        def draw(img, left, cy):
            paint(img, Mask(*img.size).polygon(shield_points(left + 12, cy - 15, 30)).done(), color)
            paint(img, Mask(*img.size).line(check_points(left + 12, cy - 1, 13.5), 2.8).done(),
                  face)
        return (draw, 25, 12)

    common = dict(radius=35, caption="一键修复", cap_size=28, spacing=3)
    normal = pill_button(size, body, top_color=(70, 158, 255), bottom_color=(28, 108, 232),
                         cap_color=WHITE, shadow_color=(30, 110, 230), shadow_opacity=0.42,
                         shadow_blur=5, shadow_dy=4, icon=tick_icon(WHITE, (44, 128, 242)),
                         **common)
    pressed = pill_button(size, body, top_color=(34, 114, 224), bottom_color=(22, 88, 192),
                          cap_color=(232, 240, 255), shadow_color=(30, 110, 230),
                          shadow_opacity=0.25, shadow_blur=3, shadow_dy=2, press=1,
                          highlight=0.12, icon=tick_icon((232, 240, 255), (28, 100, 208)),
                          **common)
    hover = pill_button(size, body, top_color=(102, 178, 255), bottom_color=(46, 128, 246),
                        cap_color=WHITE, shadow_color=(30, 110, 230), shadow_opacity=0.5,
                        shadow_blur=6, shadow_dy=4, icon=tick_icon(WHITE, (70, 150, 250)),
                        **common)
    disabled = pill_button(size, body, top_color=(186, 193, 204), bottom_color=(162, 171, 185),
                           cap_color=WHITE, shadow_color=(110, 120, 140), shadow_opacity=0.25,
                           shadow_blur=4, shadow_dy=3, highlight=0.3,
                           icon=tick_icon(WHITE, (172, 180, 193)), **common)
    return [normal, pressed, hover, disabled]


def more_tools_buttons():
    """208-211: 更多工具, a small link on white."""
    w, h = 58, 18
    out = []
    for color, underline in (((38, 124, 236), False), ((16, 70, 160), False),
                             ((22, 96, 206), True), ((180, 188, 200), False)):
        img = canvas(w, h, WHITE)
        f = font(12)
        base = 13
        text(img, "更多工具", 1, base, 12, color)
        x = 1 + text_width("更多工具", f) + 3
        ch = Mask(w, h).line([(x, base - 8), (x + 3, base - 4.5), (x, base - 1)], 1.2).done()
        paint(img, ch, color)
        if underline:
            paint(img, Mask(w, h).rect((1, base + 2, x + 4, base + 3)).done(), color)
        out.append(img)
    return out


def check_cells():
    """143: unchecked, checked and a greyed checked cell, 16x16 each."""
    w, h = 48, 16
    img = canvas(w, h)
    for i, (face, border, tick) in enumerate(((WHITE, (160, 170, 184), None),
                                              (BLUE, (30, 108, 214), WHITE),
                                              ((206, 212, 221), (186, 193, 204), WHITE))):
        x = i * 16
        outer = Mask(w, h).rrect((x + 1, 1, x + 15, 15), 3).done()
        inner = Mask(w, h).rrect((x + 2, 2, x + 14, 14), 2).done()
        paint(img, outer, border)
        paint(img, inner, face)
        if tick:
            paint(img, Mask(w, h).line(check_points(x + 8, 8.2, 8.4), 1.7).done(), tick)
    return img


def prompt_panel():
    """155: white panel with the grey title band reading 提示, 320x140."""
    w, h = 320, 140
    img = canvas(w, h, WHITE)
    paint(img, Mask(w, h).rect((0, 0, w, 30)).done(), PROMPT_BAND)
    paint(img, Mask(w, h).rect((0, 30, w, 31)).done(), LINE)
    paint(img, Mask(w, h).circle(17, 15, 7).done(), BLUE)
    paint(img, Mask(w, h).circle(17, 11.3, 1.1).done(), WHITE)
    paint(img, Mask(w, h).rrect((16.1, 13.2, 17.9, 19.4), 0.9).done(), WHITE)
    text(img, "提示", 29, 20, 13, INK, True)
    return img


PROMPT_BAND = (242, 244, 247)


def prompt_buttons(caption):
    """Normal (bright blue), hover (dark blue), pressed (grey); 55x24 on white.

    The button draws the picture without its last column and row, stretched back over
    55x24, so the face fills the first 54x23 pixels."""
    w, h = 55, 24
    out = []
    for top, bottom in (((52, 140, 245), (34, 118, 230)),
                        ((28, 96, 196), (20, 80, 172)),
                        ((176, 184, 196), (160, 168, 182))):
        img = canvas(w, h, WHITE)
        m = Mask(w, h).rrect((0, 0, 54, 23), 3).done()
        paint(img, m, vgrad(w, h, [(0, top), (23, bottom)]))
        text_center(img, caption, 27, 11.5, 13, WHITE, True, spacing=2 if len(caption) > 1 else 0)
        out.append(img)
    return out


def prompt_close():
    """159-161: 12x12 crosses on the title band: light grey, blue, grey."""
    out = []
    for color in ((150, 160, 174), BLUE, (96, 106, 120)):
        img = canvas(12, 12, PROMPT_BAND)
        # the button drops the last column and row and stretches the rest back to 12x12
        paint(img, cross_mask(12, 12, 5.5, 5.5, 7, 1.4), color)
        out.append(img)
    return out


def overlay_panel():
    """149: the blue panel of the progress overlay, 204x104 (drawn at 1.2 times)."""
    w, h = 204, 104
    img = vgrad(w, h, [(0, (48, 136, 246)), (40, (36, 118, 232)), (104, (28, 100, 214))])
    top = Mask(w, h).rect((0, 0, w, 36)).done().filter(ImageFilter.GaussianBlur(4))
    glow(img, (-30, -34, w + 30, 26), 8, WHITE, 0.42, top)
    paint(img, Mask(w, h).rect((0, 0, w, 1)).done(), WHITE, 0.45)
    emblem(img, 19, 10, 15, base=((120, 200, 255), (40, 130, 240)), rim=0.5)
    text(img, "正在修复系统文件", 31, 22, 12, WHITE, True)
    return img


def progress_track():
    """201: the empty bar, a dark-rimmed groove, light enough for black percentage text."""
    w, h = 191, 9
    img = canvas(w, h)
    outer = Mask(w, h).rrect((0, 0, w, h), 4.5).done()
    inner = Mask(w, h).rrect((1, 1, w - 1, h - 1), 3.5).done()
    paint(img, outer, (14, 52, 120))
    paint(img, inner, vgrad(w, h, [(1, (112, 150, 206)), (8, (150, 186, 234))]))
    return img


def progress_fill():
    """202: the filled bar, cyan with light diagonal stripes."""
    w, h = 191, 9
    img = canvas(w, h)
    body = Mask(w, h).rrect((0, 0, w, h), 4.5).done()
    paint(img, body, vgrad(w, h, [(0, (140, 236, 255)), (4.5, CYAN), (9, (40, 184, 236))]))
    stripes = Mask(w, h)
    for x in range(-12, w + 12, 10):
        stripes.polygon([(x, h), (x + 4, h), (x + 4 + h, 0), (x + h, 0)])
    paint(img, ImageChops.multiply(stripes.done(), body), WHITE, 0.35)
    rim = ImageChops.subtract(body, Mask(w, h).rrect((0.8, 0.8, w - 0.8, h - 0.8), 3.7).done())
    paint(img, rim, (20, 150, 210), 0.6)
    return img


def feedback_panel():
    """172: the feedback panel with its question, 400x468."""
    w, h = 400, 468
    img = canvas(w, h, WHITE)
    head = vgrad(w, h, [(0, NAVY), (44, (26, 74, 150))])
    paint(img, Mask(w, h).rect((0, 0, w, 44)).done(), head)
    emblem(img, 24, 11, 22)
    text(img, "rezazazu", 42, 28, 15, WHITE, True)
    x = 42 + text_width("rezazazu", font(15, True)) + 9
    paint(img, Mask(w, h).rect((x, 17, x + 1, 30)).done(), WHITE, 0.3)
    text(img, "问题反馈", x + 9, 28, 12, SKY)
    # the question, with a speech bubble
    bub = Mask(w, h).rrect((184, 56, 216, 82), 8).polygon([(193, 80), (193, 89), (202, 81)]).done()
    paint(img, bub, (232, 241, 254))
    for dx in (-7, 0, 7):
        paint(img, Mask(w, h).circle(200 + dx, 69, 2).done(), BLUE)
    text_center(img, "本工具是否解决了您的问题？", 200, 107, 19, INK, True)
    text_center(img, "请选择最符合您情况的一项，帮助我们改进", 200, 131, 12, INK_LIGHT)
    text_center(img, "感谢您的反馈", 200, 441, 12, INK_LIGHT)
    return img


def answer_buttons(caption, kind):
    """A 266x60 answer card: normal, pressed, hover, disabled."""
    size = (266, 60)
    w, h = size
    body = (4, 3, 262, 55)
    states = (
        # face, border, text, icon colour, icon glyph colour, shadow opacity
        ("normal", WHITE, (214, 221, 232), INK, None, WHITE, 0.10),
        ("pressed", (30, 112, 226), (26, 100, 210), WHITE, WHITE, (30, 112, 226), 0.05),
        ("hover", (240, 246, 255), (84, 156, 246), BLUE_DARK, None, WHITE, 0.16),
        ("disabled", (244, 246, 249), (226, 230, 236), (186, 193, 204), (206, 212, 221), WHITE,
         0.0),
    )
    icon_colors = {"solved": BLUE, "unsolved": (118, 130, 148), "other": (160, 170, 184)}
    out = []
    for state, face, border, ink, icon_c, glyph_c, sh in states:
        img = canvas(w, h)
        m = Mask(w, h).rrect(body, 8).done()
        if sh:
            shadow(img, m, 0, 2, 3, SHADOW, sh)
        inner = Mask(w, h).rrect((5, 4, 261, 54), 7).done()
        paint(img, m, border)
        paint(img, inner, face)
        f = font(18, True)
        tw = text_width(caption, f, 4 if len(caption) == 2 else 2)
        group = 22 + 12 + tw
        left = w / 2 - group / 2
        cy = (body[1] + body[3]) / 2 + (1 if state == "pressed" else 0)
        ic = icon_c or icon_colors[kind]
        icx = left + 11
        paint(img, Mask(w, h).circle(icx, cy, 11).done(), ic)
        if kind == "solved":
            g = Mask(w, h).line(check_points(icx, cy + 0.5, 11), 2.2).done()
        elif kind == "unsolved":
            g = cross_mask(w, h, icx, cy, 8, 2.2)
        else:
            g = Mask(w, h)
            for dx in (-5, 0, 5):
                g.circle(icx + dx, cy, 1.6)
            g = g.done()
        paint(img, g, glyph_c)
        text_center(img, caption, left + 34 + tw / 2, cy, 18, ink, True,
                    spacing=4 if len(caption) == 2 else 2)
        out.append(img)
    return out


def hidden_close(bg):
    """173-176: the feedback panel's 12x12 close cross (kept hidden), cut from its header."""
    base = bg.crop((382, 6, 394, 18)).convert("RGBA")
    out = []
    for state in ("normal", "pressed", "hover", "disabled"):
        img = base.copy()
        if state == "hover":
            paint(img, Mask(12, 12).rect((0, 0, 12, 12)).done(), WHITE, 0.16)
        elif state == "pressed":
            paint(img, Mask(12, 12).rect((0, 0, 12, 12)).done(), (0, 0, 0), 0.22)
        paint(img, cross_mask(12, 12, 6, 6, 7, 1.4), WHITE, 0.4 if state == "disabled" else 1)
        out.append(img)
    return out


def spare_illustration():
    """185: a finished-repair card (kept as a spare picture)."""
    w, h = 541, 402
    img = canvas(w, h)
    m = Mask(w, h).rrect((20, 16, 521, 380), 16).done()
    shadow(img, m, 0, 6, 10, SHADOW, 0.25)
    paint(img, m, WHITE)
    glow(img, (170, 40, 370, 240), 30, (120, 180, 255), 0.25, m)
    paint(img, Mask(w, h).circle(270, 140, 62).done(), (232, 241, 254))
    paint(img, Mask(w, h).circle(270, 140, 46).done(), BLUE)
    paint(img, Mask(w, h).line(check_points(270, 141, 46), 7).done(), WHITE)
    text_center(img, "修复完成", 270, 256, 30, INK, True, spacing=4)
    text_center(img, "系统文件已恢复正常，建议重新启动电脑", 270, 300, 15, INK_MID)
    return img


def spare_badge():
    """203: a small 推荐 badge (kept as a spare picture)."""
    w, h = 40, 20
    img = canvas(w, h)
    m = Mask(w, h).rrect((1, 1, 39, 19), 9).done()
    paint(img, m, vgrad(w, h, [(1, BLUE_LIGHT), (19, BLUE)]))
    text_center(img, "推荐", 20, 10, 11, WHITE, True, spacing=1)
    return img


# ---------------------------------------------------------------- assembly

def build():
    """Returns {id: RGBA image} for every identifier."""
    p = {}
    p[132] = agreement_page()
    p[131] = frame((610, 461), (5, 4, 5, 7), p[132], 2.4, 2, 0.6)
    p.update(zip(range(133, 137), caption_buttons(p[132], (564, 0, 590, 34), "close")))
    p.update(zip(range(137, 141), start_buttons()))
    p[142] = main_panel()
    p[141] = frame((410, 611), (5, 4, 5, 7), p[142], 2.4, 2, 0.6)
    p[143] = check_cells()
    p.update(zip(range(144, 148), caption_buttons(p[142], (368, 0, 394, 34), "close")))
    p.update(zip(range(150, 154), caption_buttons(p[142], (340, 0, 366, 34), "minimise")))
    p[149] = overlay_panel()
    p[148] = frame((232, 132), (14, 12, 14, 16), p[149], 5, 3, 0.55, outline=0.3)
    p[155] = prompt_panel()
    p[154] = frame((330, 150), (5, 3, 5, 7), p[155], 2.4, 2, 0.6)
    p.update(zip(range(156, 159), prompt_buttons("取消")))
    p.update(zip(range(159, 162), prompt_close()))
    p.update(zip(range(162, 165), prompt_buttons("否")))
    p.update(zip(range(165, 168), prompt_buttons("确认")))
    p.update(zip(range(168, 171), prompt_buttons("是")))
    p[172] = feedback_panel()
    p[171] = frame((410, 479), (5, 4, 5, 7), p[172], 2.4, 2, 0.6)
    p.update(zip(range(173, 177), hidden_close(p[172])))
    p.update(zip(range(177, 181), local_buttons()))
    p.update(zip(range(181, 185), answer_buttons("解决", "solved")))
    p[185] = spare_illustration()
    p.update(zip(range(186, 190), answer_buttons("未解决", "unsolved")))
    p[201] = progress_track()
    p[202] = progress_fill()
    p[203] = spare_badge()
    p.update(zip(range(204, 208), answer_buttons("其他", "other")))
    p.update(zip(range(208, 212), more_tools_buttons()))
    return p


def finish(i, img, w, h, alpha):
    if img.size != (w, h):
        sys.exit("make_art: picture %d is %dx%d, wants %dx%d" % (i, img.size[0], img.size[1], w, h))
    img = img.convert("RGBA")
    if alpha:
        return img
    lo, _ = img.getchannel("A").getextrema()
    if lo != 255:
        sys.exit("make_art: picture %d has transparent pixels but no alpha channel" % i)
    return img.convert("RGB")


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # fixed encoder settings and no metadata chunks: the same pixels give the same bytes
    img.save(path, "PNG", optimize=False, compress_level=9)


def contact_sheet(pics):
    """Every picture on a checkerboard, labelled with its id, size and channels."""
    sheet_w = 1700
    pad = 18
    label_h = 34
    alpha_of = {i: alpha for i, _, _, alpha in table_rows()}
    panels = [131, 132, 141, 142, 171, 172, 154, 155, 148, 149]
    sections = [
        ("Windows: frame pictures (panel in its shadow) and panel backgrounds", panels),
        ("Buttons (sets in their SetImages order), check box, progress bar, spares",
         [i for i in alpha_of if i not in panels]),
    ]
    placed, headings = [], []
    y = 70
    for title, ids in sections:
        headings.append((title, y))
        y += 30
        # shelf packing, tallest first, so rows waste little room; sets keep their id order
        ids = sorted(ids, key=lambda i: (-pics[i].size[1], i))
        x, row_h = pad, 0
        for i in ids:
            img = pics[i]
            cw = max(img.size[0], 70)
            ch = img.size[1] + label_h
            if x + cw + pad > sheet_w:
                x = pad
                y += row_h + pad
                row_h = 0
            placed.append((i, img, alpha_of[i], x, y))
            x += cw + pad
            row_h = max(row_h, ch)
        y += row_h + pad
    sheet_h = y
    sheet = canvas(sheet_w, sheet_h, (232, 235, 240))
    head = canvas(sheet_w, 70, (232, 235, 240))
    text(head, "rezazazu: embedded PNG pictures (type \"PNG\"), drawn by res/art/make_art.py",
         pad, 40, 20, INK, True)
    text(head, "checkerboard = transparent; label: id, size, RGBA (alpha channel) or RGB", pad,
         60, 13, INK_MID)
    sheet.paste(head, (0, 0))
    for title, hy in headings:
        band = canvas(sheet_w, 30, (232, 235, 240))
        text(band, title, pad, 20, 15, BLUE_DARK, True)
        ImageDraw.Draw(band).rectangle([pad, 26, sheet_w - pad, 26], fill=(200, 206, 216, 255))
        sheet.paste(band, (0, hy))
    checker_tile = Image.new("RGBA", (16, 16), (255, 255, 255, 255))
    ImageDraw.Draw(checker_tile).rectangle([0, 0, 7, 7], fill=(204, 208, 214, 255))
    ImageDraw.Draw(checker_tile).rectangle([8, 8, 15, 15], fill=(204, 208, 214, 255))
    for i, img, alpha, x, y in placed:
        w, h = img.size
        cell = canvas(max(w, 70) + 2, h + label_h + 2, (232, 235, 240))
        ImageDraw.Draw(cell).rectangle([0, 0, w + 1, h + 1], fill=(150, 158, 170, 255))
        board = Image.new("RGBA", (w, h))
        for by in range(0, h, 16):
            for bx in range(0, w, 16):
                board.paste(checker_tile, (bx, by))
        board.alpha_composite(img.convert("RGBA"))
        cell.paste(board, (1, 1))
        text(cell, str(i), 1, h + 18, 14, INK, True)
        text(cell, "%dx%d %s" % (w, h, "RGBA" if alpha else "RGB"), 1, h + 32, 11, INK_MID)
        sheet.paste(cell, (x - 1, y - 1))
    return sheet.convert("RGB")


RC_HEADER = """\
// Every picture of the interface, embedded as custom resource type "PNG".
// Generated by res/art/make_art.py together with the pictures; do not edit by hand.
// Paths are relative to this folder (res/).
"""


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=ROOT, help="root folder to write into")
    args = ap.parse_args()
    out = args.out
    pics = build()
    rows = list(table_rows())
    missing = [i for i, *_ in rows if i not in pics]
    if missing:
        sys.exit("make_art: no picture for %s" % missing)
    final = {}
    for i, w, h, alpha in rows:
        final[i] = finish(i, pics[i], w, h, alpha)
        save_png(final[i], os.path.join(out, "res", "png", "%d.png" % i))
    rc = [RC_HEADER]
    csv = ["id,width,height,alpha\n"]
    for i, w, h, alpha in rows:
        role = ROLES.get(i)
        rc.append('%d PNG "png/%d.png"%s\n' % (i, i, ("  // " + role) if role else ""))
        csv.append("%d,%d,%d,%d\n" % (i, w, h, 1 if alpha else 0))
    for rel, lines in (("res/png.rc", rc), ("res/art/images.csv", csv)):
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.writelines(lines)
    save_png(contact_sheet(final), os.path.join(out, "docs", "screens", "artwork.png"))


if __name__ == "__main__":
    main()

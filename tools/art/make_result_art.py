#!/usr/bin/env python3
"""Draws the result screen's badge of each gold multiplier a result can draw (U_J_jiesuan04 to 07) as
SVG into assets/Texture/UI. Run it from the repository root; a new multiplier is one more row of BADGES.

SVG pictures are rasterised without text support, so the figures are drawn as strokes.
"""
import os

OUT = os.path.join("assets", "Texture", "UI")

NIGHT = "#141A2E"
GOLD = "#F2B33D"
PALE_GOLD = "#FFD36E"
LIP = "#A8741A"

# Strokes of each figure in a 40 x 60 cell, drawn with round ends.
GLYPHS = {
    "x": "M4,22 L30,50 M30,22 L4,50",
    "2": "M3,16 C3,0 37,0 37,17 C37,32 3,40 3,56 L38,56",
    "3": "M4,5 L36,5 L17,25 C40,22 42,57 19,57 C11,57 5,54 2,49",
    "5": "M35,5 L8,5 L5,28 C22,19 40,27 38,42 C36,60 10,61 2,51",
    "7": "M3,5 L37,5 L15,57",
}
GLYPH_WIDTH = {"x": 34, "2": 40, "3": 40, "5": 40, "7": 40}

# picture name: the multiplier it shows
BADGES = [("U_J_jiesuan04", 2), ("U_J_jiesuan05", 3), ("U_J_jiesuan06", 5), ("U_J_jiesuan07", 7)]

BADGE_W, BADGE_H = 220, 120


def svg(width, height, body, note):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n  <!-- {note} -->\n{body}</svg>\n')


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def figures(text, centre_x, top, colour, width):
    """The strokes of text, centred on centre_x, in cells 60 units high from top."""
    gap = 8
    total = sum(GLYPH_WIDTH[c] for c in text) + gap * (len(text) - 1)
    x = centre_x - total / 2
    s = ""
    for c in text:
        s += (f'  <path d="{GLYPHS[c]}" transform="translate({x:.1f},{top})" fill="none" stroke="{colour}" '
              f'stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>\n')
        x += GLYPH_WIDTH[c] + gap
    return s


def badge(multiplier):
    # A gold tag over a darker lip, a highlight stripe near the top, two sparks, and the figure in night
    # ink with a dark outline under it so it reads on any panel.
    s = f'  <rect x="4" y="14" width="{BADGE_W - 8}" height="{BADGE_H - 18}" rx="40" fill="{LIP}"/>\n'
    s += (f'  <rect x="4" y="6" width="{BADGE_W - 8}" height="{BADGE_H - 18}" rx="40" fill="{GOLD}" '
          f'stroke="{PALE_GOLD}" stroke-width="4"/>\n')
    s += f'  <rect x="30" y="14" width="{BADGE_W - 60}" height="14" rx="7" fill="{PALE_GOLD}" opacity="0.8"/>\n'
    for cx, cy, r in ((26, 70, 7), (BADGE_W - 28, 40, 6)):
        s += (f'  <path d="M{cx},{cy - r * 2} L{cx + r * 0.5},{cy - r * 0.5} L{cx + r * 2},{cy} '
              f'L{cx + r * 0.5},{cy + r * 0.5} L{cx},{cy + r * 2} L{cx - r * 0.5},{cy + r * 0.5} '
              f'L{cx - r * 2},{cy} L{cx - r * 0.5},{cy - r * 0.5} Z" fill="#FFF3C4"/>\n')
    text = f"x{multiplier}"
    s += figures(text, BADGE_W / 2 + 2, 27, PALE_GOLD, 16)
    s += figures(text, BADGE_W / 2, 24, NIGHT, 11)
    return svg(BADGE_W, BADGE_H, s, f"Gold multiplier badge: the level's gold times {multiplier}")


def main():
    for name, multiplier in BADGES:
        write(name, badge(multiplier))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the skin and mission screens' interface pictures of assets/Texture/UI as SVG: the character
portraits (the gameplay look of each assassin, from make_art.py), the list cards for the three states of a
character, the lock and selection marks and the video sign. Run it from the repository root.
"""
import os

from make_art import ASSASSINS, DEEP, GOLD, INK, NIGHT, PALE_GOLD, STEEL, TEAL, assassin

OUT = os.path.join("assets", "Texture", "UI")
PANEL = "#1F2A44"
PANEL_EDGE = "#3B4E7A"
CARD_W, CARD_H = 180, 280


def svg(width, height, body, note, view=None):
    box = view or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="{box}">\n'
            f'  <!-- {note} -->\n{body}</svg>\n')


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def draw_portraits():
    # The list shows the assassins as the level does, standing on a moonlit disc.
    for i, (name, cape, hood, accent) in enumerate(ASSASSINS):
        body = (f'  <circle cx="50" cy="52" r="46" fill="{NIGHT}" stroke="{accent}" stroke-width="2" opacity="0.9"/>\n'
                + assassin(cape, hood, accent, (0, 0.3, 0.5, 0)))
        write(f"U_P_skin{i + 1:02d}", svg(160, 160, body, f"Portrait of {name} for the skin list.", "0 0 100 100"))


def card(fill, edge, edge_width, stripe, extra=""):
    return (f'  <rect x="4" y="8" width="{CARD_W - 8}" height="{CARD_H - 10}" rx="24" fill="{DEEP}" opacity="0.6"/>\n'
            f'  <rect x="4" y="4" width="{CARD_W - 8}" height="{CARD_H - 10}" rx="24" fill="{fill}" '
            f'stroke="{edge}" stroke-width="{edge_width}"/>\n'
            f'  <rect x="18" y="14" width="{CARD_W - 36}" height="12" rx="6" fill="{stripe}"/>\n' + extra)


def draw_cards():
    write("U_P_pifu07", svg(CARD_W, CARD_H, card(PANEL, PANEL_EDGE, 4, "#2B3A5E"),
                            "Skin card of an owned character that is not equipped."))
    tab = CARD_W / 2 - 30
    glow = (f'  <rect x="12" y="12" width="{CARD_W - 24}" height="{CARD_H - 26}" rx="18" fill="none" '
            f'stroke="{PALE_GOLD}" stroke-width="2" opacity="0.5"/>\n'
            f'  <path d="M{tab},{CARD_H - 22} h60 l-8,-12 h-44 z" fill="{GOLD}"/>\n')
    write("U_P_pifu03", svg(CARD_W, CARD_H, card("#2A2E44", GOLD, 6, "#4A4A52", glow),
                            "Skin card of the equipped character: a gold rim and a gold tab at the foot."))
    hatch = "".join(f'  <line x1="{x}" y1="{CARD_H - 10}" x2="{x + 120}" y2="{CARD_H - 130}" '
                    f'stroke="{PANEL}" stroke-width="6" opacity="0.6"/>\n' for x in range(-100, 200, 28))
    write("U_P_pifu05", svg(CARD_W, CARD_H, card("#121829", "#26314F", 4, "#1A2238", hatch),
                            "Skin card of a locked character: darker, with shadow bands at the foot."))


def draw_marks():
    write("SkinSelect", svg(CARD_W, CARD_H,
                            f'  <rect x="3" y="3" width="{CARD_W - 6}" height="{CARD_H - 8}" rx="25" fill="none" '
                            f'stroke="{TEAL}" stroke-width="6"/>\n'
                            f'  <rect x="9" y="9" width="{CARD_W - 18}" height="{CARD_H - 20}" rx="20" fill="none" '
                            f'stroke="{TEAL}" stroke-width="3" opacity="0.35"/>\n',
                            "Selection mark laid over a skin card: a teal rim, the middle left clear."))
    write("SkinLock", svg(64, 64,
                          f'  <path d="M20,30 V22 A12,12 0 0 1 44,22 V30" fill="none" stroke="{INK}" stroke-width="6"/>\n'
                          f'  <rect x="12" y="28" width="40" height="30" rx="7" fill="{STEEL}" stroke="{DEEP}" stroke-width="3"/>\n'
                          f'  <circle cx="32" cy="40" r="4.5" fill="{DEEP}"/>\n'
                          f'  <rect x="30" y="41" width="4" height="10" rx="2" fill="{DEEP}"/>\n',
                          "Lock mark of a character not owned yet."))
    write("VideoSign", svg(64, 64,
                           f'  <rect x="4" y="12" width="56" height="40" rx="10" fill="{NIGHT}"/>\n'
                           f'  <polygon points="26,22 44,32 26,42" fill="{PALE_GOLD}"/>\n',
                           "Sign of a button that plays a rewarded video."))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    draw_portraits()
    draw_cards()
    draw_marks()

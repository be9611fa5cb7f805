#!/usr/bin/env python3
"""Writes the GUI toolkit's default skins under resources/gui/.

Every widget that is built without a picture of its own falls back to one of these
files (ZBPushButtonUp.png, ZBListBoxScrollTab.png, ...), and the HUD uses the blank
check-box picture ZBBlankCheckBoxBG.png for its empty list rows. They are drawn from
simple shapes in the game's palette: night-blue frames, pumpkin-orange faces and
bone-white fields, so that the default black text stays legible on every face.

    python3 tools/make_gui_skins.py        # writes resources/gui/ZB*.png

The output is the same on every run (one IDAT chunk per file).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gui_raster as R  # noqa: E402
from gui_raster import (BONE, BONE_DARK, NIGHT, NIGHT_DEEP, NIGHT_LIGHT, NIGHT_MID,  # noqa: E402
                        PUMPKIN, PUMPKIN_DARK, PUMPKIN_LIGHT)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GUI = os.path.join(ROOT, "resources", "gui")


def gradient(top, bottom, h):
    return lambda y: R.mix(top, bottom, y / max(1, h - 1))


def panel(w, h, face_top, face_bottom, border, radius, line=2.0, inset=0.0):
    """A rounded panel filling the picture: a border band around a vertical gradient."""
    c = R.Canvas(w, h)
    outer = R.rect(inset, inset, w - inset, h - inset, radius)
    inner = R.rect(inset + line, inset + line, w - inset - line, h - inset - line,
                   max(0.0, radius - line))
    c.draw(outer, border)
    c.draw(inner, lambda x, y: R.mix(face_top, face_bottom, y / h))
    return c


def shine(c, w, h, radius, alpha=0.22):
    """A soft highlight across the upper half of a face."""
    c.draw(R.rect(4, 3, w - 4, h * 0.45, max(0.0, radius - 3)), (255, 255, 255), alpha)


# ---------------------------------------------------------------------------
def push_button(state):
    w, h, r = 160, 40, 10.0
    if state == "up":
        c = panel(w, h, PUMPKIN_LIGHT, PUMPKIN, NIGHT_DEEP, r, 2.5)
        shine(c, w, h, r)
    elif state == "over":
        c = panel(w, h, R.shade(PUMPKIN_LIGHT, 1.3), PUMPKIN_LIGHT, NIGHT_DEEP, r, 2.5)
        shine(c, w, h, r, 0.3)
        c.draw(R.rect(5, 5, w - 5, h - 5, r - 5) - R.rect(7, 7, w - 7, h - 7, r - 7), BONE, 0.9)
    else:
        c = panel(w, h, PUMPKIN_DARK, PUMPKIN, NIGHT_DEEP, r, 2.5)
        # Pressed: the shadow falls inside along the top edge.
        c.draw(R.rect(3, 3, w - 3, 8, r - 3), NIGHT_DEEP, 0.35)
    return c


def check_box_bg():
    c = panel(24, 24, BONE, BONE_DARK, NIGHT_DEEP, 4.0, 2.0, 1.0)
    return c


def check_mark():
    c = R.Canvas(24, 24)
    tick = R.stroke([(5.5, 12.5), (10.0, 17.5), (19.0, 6.0)], 3.0)
    c.draw(tick, PUMPKIN, outline=NIGHT_DEEP, width=1.2)
    return c


def radio_bg():
    c = R.Canvas(24, 24)
    c.draw(R.circle(12, 12, 10.5), NIGHT_DEEP)
    c.draw(R.circle(12, 12, 8.5), lambda x, y: R.mix(BONE, BONE_DARK, y / 24.0))
    return c


def radio_check():
    c = R.Canvas(24, 24)
    c.draw(R.circle(12, 12, 5.0), PUMPKIN, outline=PUMPKIN_DARK, width=1.0)
    c.draw(R.circle(10.5, 10.5, 1.8), PUMPKIN_LIGHT)
    return c


def field(w, h, border, face=BONE):
    c = panel(w, h, face, R.shade(face, 0.94), border, 5.0, 2.0)
    # A thin inner shadow under the top border, as in a sunken field.
    c.draw(R.rect(2, 2, w - 2, 4, 3), NIGHT_DEEP, 0.18)
    return c


def arrow(c, cx, cy, size, down, colour):
    s = size
    if down:
        pts = [(cx - s, cy - s * 0.5), (cx + s, cy - s * 0.5), (cx, cy + s * 0.6)]
    else:
        pts = [(cx - s, cy + s * 0.5), (cx + s, cy + s * 0.5), (cx, cy - s * 0.6)]
    c.draw(R.polygon(pts), colour)


def combo_base():
    w, h = 200, 28
    c = field(w, h, NIGHT_DEEP)
    c.draw(R.rect(w - 26, 2, w - 2, h - 2, 3), lambda x, y: R.mix(PUMPKIN_LIGHT, PUMPKIN, y / h))
    c.draw(R.rect(w - 27, 3, w - 26, h - 3), NIGHT_DEEP)
    arrow(c, w - 14, h / 2, 5.5, True, NIGHT_DEEP)
    return c


def combo_choices():
    w, h = 200, 120
    c = panel(w, h, BONE, BONE_DARK, NIGHT_DEEP, 3.0, 2.0)
    return c


def dialog_bg():
    # A flat bone face: the dialog repeats the middle row to make itself taller for a long
    # text, and its texts are dark on it. The rule under the title is the dialog's own,
    # drawn where its title ends at the window's size.
    w, h = 400, 240
    c = panel(w, h, BONE, BONE, NIGHT_DEEP, 14.0, 3.0)
    c.draw(R.rect(7, 7, w - 7, h - 7, 9) - R.rect(9, 9, w - 9, h - 9, 7), PUMPKIN_DARK, 0.6)
    return c


def list_row(selected):
    w, h = 300, 24
    if selected:
        c = R.Canvas(w, h, PUMPKIN_LIGHT)
        c.draw(R.rect(0, 0, w, 2), PUMPKIN)
        c.draw(R.rect(0, h - 2, w, h), PUMPKIN_DARK)
    else:
        c = R.Canvas(w, h, BONE)
        c.draw(R.rect(6, h - 1, w - 6, h), BONE_DARK)
    return c


def scroll_middle():
    c = R.Canvas(20, 20, NIGHT_MID)
    c.draw(R.rect(8.5, 0, 11.5, 20), NIGHT_DEEP)
    return c


def scroll_tab():
    c = R.Canvas(20, 20)
    c.draw(R.rect(1, 1, 19, 19, 5), lambda x, y: R.mix(PUMPKIN_LIGHT, PUMPKIN, y / 20.0),
           outline=NIGHT_DEEP, width=1.0)
    for y in (7, 10, 13):
        c.draw(R.rect(6, y - 0.6, 14, y + 0.6), PUMPKIN_DARK)
    return c


def scroll_button(down, state):
    face = {"up": (NIGHT_LIGHT, NIGHT_MID), "down": (NIGHT, NIGHT_DEEP),
            "over": (R.shade(NIGHT_LIGHT, 1.25), NIGHT_LIGHT)}[state]
    c = panel(20, 20, face[0], face[1], NIGHT_DEEP, 4.0, 1.5)
    arrow(c, 10, 10.5 if down else 9.5, 5.0, down, PUMPKIN_LIGHT if state == "over" else BONE)
    return c


def progress_bg():
    w, h = 200, 24
    c = panel(w, h, NIGHT, NIGHT_MID, NIGHT_DEEP, 6.0, 2.0)
    return c


def progress_bar():
    w, h = 200, 24
    c = panel(w, h, PUMPKIN_LIGHT, PUMPKIN, PUMPKIN_DARK, 6.0, 2.0)
    shine(c, w, h, 6.0, 0.25)
    return c


SKINS = {
    "ZBCheckBoxCheck.png": check_mark,
    "ZBCheckBoxBG.png": check_box_bg,
    "ZBComboBoxBaseBG.png": combo_base,
    "ZBComboBoxChoicesBG.png": combo_choices,
    "ZBDialogBG.png": dialog_bg,
    "ZBLineEditBG.png": lambda: field(240, 28, NIGHT_DEEP),
    "ZBLineEditOverBG.png": lambda: field(240, 28, PUMPKIN_DARK, R.shade(BONE, 1.05)),
    "ZBListBoxChoiceBG.png": lambda: list_row(False),
    "ZBListBoxChoiceSelectedBG.png": lambda: list_row(True),
    "ZBListBoxScrollMiddle.png": scroll_middle,
    "ZBListBoxScrollTab.png": scroll_tab,
    "ZBListBoxScrollUpUp.png": lambda: scroll_button(False, "up"),
    "ZBListBoxScrollUpDown.png": lambda: scroll_button(False, "down"),
    "ZBListBoxScrollUpOver.png": lambda: scroll_button(False, "over"),
    "ZBListBoxScrollDownUp.png": lambda: scroll_button(True, "up"),
    "ZBListBoxScrollDownDown.png": lambda: scroll_button(True, "down"),
    "ZBListBoxScrollDownOver.png": lambda: scroll_button(True, "over"),
    "ZBProgressBarBG.png": progress_bg,
    "ZBProgressBarPB.png": progress_bar,
    "ZBPushButtonUp.png": lambda: push_button("up"),
    "ZBPushButtonDown.png": lambda: push_button("down"),
    "ZBPushButtonOver.png": lambda: push_button("over"),
    "ZBRadioButtonCheck.png": radio_check,
    "ZBRadioButtonBG.png": radio_bg,
    # The HUD's picture for list rows without an entry: nothing to see.
    "ZBBlankCheckBoxBG.png": lambda: R.Canvas(24, 24),
}


def main():
    os.makedirs(GUI, exist_ok=True)
    for name in sorted(SKINS):
        R.save(SKINS[name](), os.path.join(GUI, name))
    print("wrote %d skins to %s" % (len(SKINS), GUI))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the marker, gag and particle pictures:

  resources/hotspots/whitespot.png   white floor spot, tinted by the game
  resources/hotspots/arrow.png       light arrow pointing down, tinted
  resources/hotspots/<gag>.png       the five gag pick-ups, shown as drawn
  resources/particles/<name>.png     particle sprites of boosts, sparkles and gag hits
  resources/Star.png                 the main menu's star burst

All RGBA, power-of-two sides. Run from anywhere; the output is deterministic."""
import math

from pnglib import Canvas, Rand, out_path

WHITE = (255, 255, 255, 255)


def whitespot():
    c = Canvas(64, 64)
    # A solid disc with a brighter rim: reads as a marker under any tint.
    c.shade(lambda x, y: _spot(x, y))
    return c


def _spot(x, y):
    d = math.hypot(x + 0.5 - 32, y + 0.5 - 32) / 30.0
    if d > 1.0:
        return None
    if d > 0.82:
        a = 255 * min(1.0, (1.0 - d) / 0.04)
        return (255, 255, 255, a)
    return (235, 235, 235, 150 + 60 * d)


def arrow():
    c = Canvas(64, 64)
    # Tip at the bottom: the arrow floats above its station and points down.
    outline = [(20, 4), (44, 4), (44, 30), (58, 30), (32, 60), (6, 30), (20, 30)]
    c.polygon(outline, (90, 90, 90, 255))
    inner = [(24, 8), (40, 8), (40, 34), (50, 34), (32, 54), (14, 34), (24, 34)]
    c.polygon(inner, WHITE)
    c.polygon([(27, 10), (33, 10), (33, 36), (27, 36)], (255, 255, 255, 255))
    return c


def spark(c, cx, cy, reach, width, ray_colour, core, core_colour):
    """A spark: eight short rays round a hot core."""
    for k in range(8):
        a = k * math.pi / 4
        c.line(cx, cy, cx + reach * math.cos(a), cy + reach * math.sin(a), width, ray_colour)
    c.disc(cx, cy, core, core_colour)


def whipsnap():
    """Whippersnappers: a bundle of red firecrackers with a lit fuse."""
    c = Canvas(64, 64)
    c.disc(32, 34, 27, (40, 20, 60, 150))
    for i, (dx, col) in enumerate(((-10, (200, 30, 30)), (0, (230, 50, 40)), (10, (190, 25, 35)))):
        c.rect(27 + dx - 4, 24, 27 + dx + 4 + 5, 52, col + (255,))
        c.rect(27 + dx - 4, 24, 27 + dx + 9, 27, (250, 220, 80, 255))
        c.rect(27 + dx - 4, 49, 27 + dx + 9, 52, (250, 220, 80, 255))
    c.line(32, 24, 38, 12, 2.0, (70, 60, 40, 255))
    spark(c, 38, 12, 7, 1.6, (255, 230, 90, 255), 3, (255, 255, 200, 255))
    return c


def creampie():
    c = Canvas(64, 64)
    c.disc(32, 32, 29, (150, 90, 40, 255))     # crust
    c.disc(32, 32, 25, (210, 150, 80, 255))
    for k in range(12):                        # crimped edge
        a = k * math.pi / 6
        c.disc(32 + 27 * math.cos(a), 32 + 27 * math.sin(a), 3.2, (190, 125, 60, 255))
    c.disc(32, 32, 21, (250, 248, 240, 255))   # cream
    for k in range(7):
        a = k * 2 * math.pi / 7 + 0.3
        c.disc(32 + 12 * math.cos(a), 32 + 12 * math.sin(a), 7, (255, 255, 255, 255))
    c.disc(32, 30, 5, (200, 20, 40, 255))      # cherry
    c.disc(30, 28, 1.6, (255, 200, 200, 255))
    return c


def whoopie():
    c = Canvas(64, 64)
    c.ellipse(32, 36, 27, 22, (170, 40, 90, 255))
    c.ellipse(32, 35, 24, 19, (240, 110, 160, 255))
    c.ellipse(26, 29, 9, 5, (255, 180, 210, 255))
    c.polygon([(27, 54), (37, 54), (40, 63), (24, 63)], (200, 70, 120, 255))   # nozzle
    c.line(22, 38, 42, 38, 1.5, (200, 70, 120, 255))
    return c


def bagocoal():
    c = Canvas(64, 64)
    c.polygon([(12, 58), (52, 58), (56, 30), (44, 16), (20, 16), (8, 30)], (120, 84, 48, 255))
    c.polygon([(16, 54), (48, 54), (51, 31), (42, 20), (22, 20), (12, 31)], (150, 108, 64, 255))
    c.rect(20, 14, 44, 20, (100, 70, 40, 255))   # tie
    r = Rand(3)
    for _ in range(9):                            # coal spilling out of the top
        x, y = r.uniform(20, 44), r.uniform(5, 16)
        c.disc(x, y, r.uniform(3, 5), (30, 30, 34, 255))
        c.disc(x - 1, y - 1, 1.2, (110, 110, 120, 255))
    return c


def snakecan():
    c = Canvas(64, 64)
    c.rect(16, 30, 48, 60, (60, 120, 200, 255))        # the can
    c.rect(16, 30, 48, 34, (200, 200, 210, 255))
    c.rect(16, 56, 48, 60, (200, 200, 210, 255))
    c.rect(22, 40, 42, 50, (250, 220, 60, 255))        # label
    prev = None
    for k in range(40):                                # the spring snake
        t = k / 39.0
        x = 32 + 10 * math.sin(t * 9.0) * (1 - t * 0.5)
        y = 30 - 26 * t
        if prev:
            c.line(prev[0], prev[1], x, y, 6.0, (40, 170, 60, 255))
        prev = (x, y)
    c.disc(prev[0], prev[1], 5, (40, 170, 60, 255))
    c.disc(prev[0] - 2, prev[1] - 1, 1.3, WHITE)
    c.disc(prev[0] + 2, prev[1] - 1, 1.3, WHITE)
    return c


def soft_particle(size, colour, hard=0.0):
    c = Canvas(size, size)
    h = size / 2.0

    def f(x, y):
        d = math.hypot(x + 0.5 - h, y + 0.5 - h) / h
        if d >= 1:
            return None
        a = (1 - d) ** 1.5 if d > hard else 1.0
        return colour[:3] + (255 * a,)
    c.shade(f)
    return c


def star_picture(size, colour, glow):
    c = Canvas(size, size)
    h = size / 2.0

    def halo(x, y):
        d = math.hypot(x + 0.5 - h, y + 0.5 - h) / h
        return None if d >= 1 else glow[:3] + (glow[3] * (1 - d) ** 2,)
    c.shade(halo)
    c.star(h, h, h * 0.92, h * 0.38, 5, colour)
    c.star(h, h, h * 0.45, h * 0.18, 5, (255, 255, 255, 200))
    return c


def whipper_particle():
    c = Canvas(32, 32)
    spark(c, 16, 16, 14, 2.0, (255, 200, 60, 220), 5, (255, 255, 210, 255))
    return c


def cream_particle():
    c = Canvas(32, 32)
    c.disc(16, 17, 11, (235, 230, 215, 255))
    c.disc(12, 13, 6, (255, 255, 255, 255))
    c.disc(20, 12, 5, (255, 255, 255, 255))
    return c


def coal_particle():
    c = Canvas(32, 32)
    c.polygon([(6, 18), (12, 6), (24, 8), (28, 20), (18, 28), (8, 26)], (28, 28, 32, 255))
    c.polygon([(11, 12), (16, 8), (20, 12), (14, 16)], (100, 100, 110, 255))
    return c


def snake_particle():
    c = Canvas(32, 32)
    prev = None
    for k in range(24):
        t = k / 23.0
        x, y = 4 + 24 * t, 16 + 8 * math.sin(t * 2 * math.pi)
        if prev:
            c.line(prev[0], prev[1], x, y, 5.0, (50, 190, 70, 255))
        prev = (x, y)
    c.disc(prev[0], prev[1], 4, (50, 190, 70, 255))
    return c


def main():
    whitespot().save(out_path("resources", "hotspots", "whitespot.png"))
    arrow().save(out_path("resources", "hotspots", "arrow.png"))
    whipsnap().save(out_path("resources", "hotspots", "whipsnap.png"))
    creampie().save(out_path("resources", "hotspots", "creampie.png"))
    whoopie().save(out_path("resources", "hotspots", "whoopie.png"))
    bagocoal().save(out_path("resources", "hotspots", "bagocoal.png"))
    snakecan().save(out_path("resources", "hotspots", "snakecan.png"))

    whipper_particle().save(out_path("resources", "particles", "whipper.png"))
    cream_particle().save(out_path("resources", "particles", "creampie.png"))
    soft_particle(32, (255, 140, 200), hard=0.2).save(out_path("resources", "particles", "whoopie.png"))
    coal_particle().save(out_path("resources", "particles", "bagocoal.png"))
    snake_particle().save(out_path("resources", "particles", "snakecan.png"))
    soft_particle(32, (170, 220, 255), hard=0.1).save(out_path("resources", "particles", "boost.png"))
    star_picture(32, (255, 230, 90, 255), (255, 240, 160, 120)).save(out_path("resources", "particles", "star.png"))
    star_picture(64, (255, 200, 60, 255), (255, 160, 40, 140)).save(out_path("resources", "Star.png"))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the sea background tiles beside shallow, mid and deep (assets/Image/Background/bg_*.svg):
lagoon, reef, kelp, twilight, vent, trench and abyss. Each tile is 1024x1024 and tiles seamlessly: every shape
that crosses an edge is drawn again on the opposite side. The shapes are drawn from one seeded
generator per tile, so a rerun writes the same files.

    python3 tools/gen_backgrounds.py            rewrites the seven tiles
"""
import math
import random
from pathlib import Path

OUT = Path(__file__).resolve().parents[1] / "assets" / "Image" / "Background"
S = 1024


def wrapped(cx, cy, reach):
    """The offsets at which a shape centred at (cx, cy) with the given reach must be drawn."""
    xs = [0] + ([S] if cx - reach < 0 else []) + ([-S] if cx + reach > S else [])
    ys = [0] + ([S] if cy - reach < 0 else []) + ([-S] if cy + reach > S else [])
    return [(dx, dy) for dx in xs for dy in ys]


class Tile:
    def __init__(self, name, base):
        self.name, self.defs, self.body = name, [], [f'<rect x="0" y="0" width="{S}" height="{S}" fill="{base}"/>']

    def glow(self, gid, colour, opacity):
        self.defs.append(f'  <radialGradient id="{gid}" cx="0" cy="0" r="1" gradientUnits="userSpaceOnUse">\n'
                         f'    <stop offset="0" stop-color="{colour}" stop-opacity="{opacity}"/>\n'
                         f'    <stop offset="1" stop-color="{colour}" stop-opacity="0"/>\n  </radialGradient>')

    def blob(self, gid, x, y, rx, ry, rot):
        for dx, dy in wrapped(x, y, max(rx, ry)):
            self.body.append(f'<g transform="translate({x + dx:.0f} {y + dy:.0f}) rotate({rot:.0f}) scale({rx:.0f} {ry:.0f})">'
                             f'<circle cx="0" cy="0" r="1" fill="url(#{gid})"/></g>')

    def shape(self, x, y, reach, svg):
        """svg: a function of the offset (dx, dy) returning the markup drawn at (x + dx, y + dy)."""
        for dx, dy in wrapped(x, y, reach):
            self.body.append(svg(x + dx, y + dy))

    def write(self):
        text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{S}" height="{S}" viewBox="0 0 {S} {S}">\n'
                '<defs>\n' + "\n".join(self.defs) + '\n</defs>\n' + "\n".join(self.body) + '\n</svg>\n')
        (OUT / f"bg_{self.name}.svg").write_text(text)


def soft_patches(t, rnd, gid, n, rmin, rmax):
    for _ in range(n):
        r = rnd.uniform(rmin, rmax)
        t.blob(gid, rnd.uniform(0, S), rnd.uniform(0, S), r, r * rnd.uniform(0.55, 0.9), rnd.uniform(0, 180))


def dots(t, rnd, n, colour, rmin, rmax, opacity):
    for _ in range(n):
        x, y, r = rnd.uniform(0, S), rnd.uniform(0, S), rnd.uniform(rmin, rmax)
        o = opacity * rnd.uniform(0.5, 1.0)
        t.shape(x, y, r, lambda a, b, r=r, o=o: f'<circle cx="{a:.0f}" cy="{b:.0f}" r="{r:.1f}" fill="{colour}" fill-opacity="{o:.2f}"/>')


def ripple(t, rnd, n, colour, opacity):
    for _ in range(n):
        x, y, w = rnd.uniform(0, S), rnd.uniform(0, S), rnd.uniform(40, 110)
        h = w * 0.28
        t.shape(x, y, w, lambda a, b, w=w, h=h: f'<path d="M{a - w:.0f},{b:.0f} Q{a - w / 2:.0f},{b - h:.0f} {a:.0f},{b:.0f} '
                f'T{a + w:.0f},{b:.0f}" fill="none" stroke="{colour}" stroke-opacity="{opacity}" stroke-width="6" stroke-linecap="round"/>')


def lagoon():
    t, rnd = Tile("lagoon", "#7fd6c8"), random.Random(11)
    t.glow("sand", "#f4e3b0", 0.55)
    t.glow("light", "#ffffff", 0.35)
    t.glow("teal", "#3fb3b0", 0.4)
    soft_patches(t, rnd, "teal", 14, 140, 260)
    soft_patches(t, rnd, "sand", 16, 120, 230)
    soft_patches(t, rnd, "light", 10, 60, 140)
    ripple(t, rnd, 26, "#ffffff", 0.3)
    dots(t, rnd, 40, "#fff6da", 4, 10, 0.6)
    t.write()


def reef():
    t, rnd = Tile("reef", "#2fa6b8"), random.Random(12)
    t.glow("sand", "#ffe2b8", 0.45)
    t.glow("pink", "#ff7aa8", 0.35)
    t.glow("violet", "#8a6ad8", 0.3)
    t.glow("light", "#c8fbff", 0.3)
    soft_patches(t, rnd, "sand", 12, 150, 260)
    soft_patches(t, rnd, "violet", 8, 90, 170)
    soft_patches(t, rnd, "pink", 10, 70, 150)
    soft_patches(t, rnd, "light", 8, 60, 120)
    # little coral heads, seen from above: a ring of round polyps
    palette = ["#ff8fb1", "#ffb35a", "#c98cff", "#ff6f6f", "#7fe0a8"]
    for _ in range(22):
        x, y, r, c = rnd.uniform(0, S), rnd.uniform(0, S), rnd.uniform(14, 30), rnd.choice(palette)
        def polyps(a, b, r=r, c=c, rot=rnd.uniform(0, 60)):
            parts = [f'<circle cx="{a:.0f}" cy="{b:.0f}" r="{r:.0f}" fill="{c}" fill-opacity="0.55" stroke="#1d4f6e" stroke-opacity="0.35" stroke-width="4"/>']
            for k in range(6):
                ang = math.radians(rot + k * 60)
                parts.append(f'<circle cx="{a + math.cos(ang) * r * 1.25:.0f}" cy="{b + math.sin(ang) * r * 1.25:.0f}" r="{r * 0.45:.0f}" '
                             f'fill="{c}" fill-opacity="0.45"/>')
            return "".join(parts)
        t.shape(x, y, r * 2, polyps)
    dots(t, rnd, 50, "#ffffff", 3, 7, 0.45)
    t.write()


def kelp():
    t, rnd = Tile("kelp", "#2d7f6a"), random.Random(13)
    t.glow("dark", "#123f3a", 0.55)
    t.glow("sun", "#b8f0a0", 0.3)
    soft_patches(t, rnd, "dark", 16, 140, 260)
    soft_patches(t, rnd, "sun", 10, 80, 170)
    # kelp fronds lying across the view, seen from above
    for _ in range(26):
        x, y = rnd.uniform(0, S), rnd.uniform(0, S)
        ang, L = rnd.uniform(0, 360), rnd.uniform(90, 170)
        col = rnd.choice(["#4fa04a", "#6cb84a", "#3c8c46", "#8cc860"])
        def frond(a, b, ang=ang, L=L, col=col, bend=rnd.uniform(-0.5, 0.5)):
            ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))
            ex, ey = a + ca * L, b + sa * L
            mx, my = a + ca * L / 2 - sa * L * bend, b + sa * L / 2 + ca * L * bend
            return (f'<path d="M{a:.0f},{b:.0f} Q{mx:.0f},{my:.0f} {ex:.0f},{ey:.0f}" fill="none" stroke="#1f4a2a" stroke-opacity="0.45" '
                    f'stroke-width="22" stroke-linecap="round"/>'
                    f'<path d="M{a:.0f},{b:.0f} Q{mx:.0f},{my:.0f} {ex:.0f},{ey:.0f}" fill="none" stroke="{col}" stroke-opacity="0.6" '
                    f'stroke-width="13" stroke-linecap="round"/>')
        t.shape(x, y, 180, frond)
    dots(t, rnd, 30, "#d8ffb0", 3, 6, 0.4)
    t.write()


def twilight():
    t, rnd = Tile("twilight", "#25306b"), random.Random(14)
    t.glow("violet", "#5a3c9a", 0.5)
    t.glow("blue", "#2c5aa0", 0.45)
    soft_patches(t, rnd, "violet", 14, 150, 280)
    soft_patches(t, rnd, "blue", 12, 120, 220)
    dots(t, rnd, 90, "#9fd8ff", 2, 5, 0.7)
    dots(t, rnd, 30, "#ffd6ff", 3, 6, 0.5)
    t.write()


def vent():
    t, rnd = Tile("vent", "#2b2430"), random.Random(15)
    t.glow("ember", "#ff6a2a", 0.45)
    t.glow("ash", "#5a4a58", 0.5)
    t.glow("sulphur", "#e8d050", 0.3)
    soft_patches(t, rnd, "ash", 16, 140, 260)
    # cracks in the sea floor with a warm glow in them
    for _ in range(12):
        x, y = rnd.uniform(0, S), rnd.uniform(0, S)
        t.blob("ember", x, y, rnd.uniform(70, 140), rnd.uniform(40, 80), rnd.uniform(0, 180))
        pts = [(x, y)]
        for _ in range(4):
            a = rnd.uniform(0, 2 * math.pi)
            pts.append((pts[-1][0] + math.cos(a) * 40, pts[-1][1] + math.sin(a) * 40))
        def crack(a, b, pts=pts, x=x, y=y):
            d = "M" + " L".join(f"{px - x + a:.0f},{py - y + b:.0f}" for px, py in pts)
            return (f'<path d="{d}" fill="none" stroke="#1a1218" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>'
                    f'<path d="{d}" fill="none" stroke="#ff9a4a" stroke-opacity="0.8" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
        t.shape(x, y, 180, crack)
    soft_patches(t, rnd, "sulphur", 6, 50, 90)
    dots(t, rnd, 40, "#ffcf9a", 2, 4, 0.5)
    t.write()


def trench():
    t, rnd = Tile("trench", "#16303a"), random.Random(17)
    t.glow("dark", "#060f16", 0.6)
    t.glow("teal", "#2a6a72", 0.4)
    soft_patches(t, rnd, "teal", 10, 120, 220)
    # long rock ridges running along the trench, lit on one side
    for _ in range(9):
        x, y, L = rnd.uniform(0, S), rnd.uniform(0, S), rnd.uniform(220, 380)
        bend = rnd.uniform(-60, 60)
        def ridge(a, b, L=L, bend=bend):
            d = f"M{a - L / 2:.0f},{b:.0f} Q{a:.0f},{b + bend:.0f} {a + L / 2:.0f},{b:.0f}"
            return (f'<path d="{d}" fill="none" stroke="#07131a" stroke-opacity="0.7" stroke-width="34" stroke-linecap="round"/>'
                    f'<path d="{d}" fill="none" stroke="#3e6e74" stroke-opacity="0.45" stroke-width="10" stroke-linecap="round" transform="translate(0 -10)"/>')
        t.shape(x, y, L / 2 + 40, ridge)
    soft_patches(t, rnd, "dark", 12, 120, 240)
    dots(t, rnd, 50, "#9ff0e8", 1.5, 3.5, 0.5)
    t.write()


def abyss():
    t, rnd = Tile("abyss", "#0a0f24"), random.Random(16)
    t.glow("blue", "#16265a", 0.6)
    t.glow("glow", "#3affd0", 0.35)
    soft_patches(t, rnd, "blue", 14, 150, 280)
    for _ in range(14):
        t.blob("glow", rnd.uniform(0, S), rnd.uniform(0, S), 16, 16, 0)
    dots(t, rnd, 60, "#7afff0", 1.5, 3.5, 0.8)
    dots(t, rnd, 20, "#b090ff", 2, 4, 0.6)
    t.write()


if __name__ == "__main__":
    for make in (lagoon, reef, kelp, twilight, vent, trench, abyss):
        make()

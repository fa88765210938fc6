#!/usr/bin/env python3
"""Writes the sea background tiles beside shallow, mid and deep (assets/Image/Background/bg_*.svg),
sea by sea:
  the sunlit reef     lagoon, reef, sand (rippled sand flats), seagrass (a meadow seen from above),
                      coralgarden (dense coral heads on pale sand)
  the twilight slope  kelp, kelpdark (a shaded kelp forest), slope (rock ledges falling away),
                      dusk (blue fading to violet), twilight
  the deep            vent, smoker (black chimneys with glowing rims), brine (a brine pool's silver
                      shore), ooze (the abyssal plain's pale sediment), trench, abyss
Each tile is 1024x1024 and tiles seamlessly: every shape that crosses an edge is drawn again on the
opposite side. The shapes are drawn from one seeded generator per tile, so a rerun writes the same
files.

    python3 tools/gen_backgrounds.py            rewrites the tiles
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


def sand():
    t, rnd = Tile("sand", "#cfe9d8"), random.Random(21)
    t.glow("sand", "#f7e6b5", 0.6)
    t.glow("shade", "#8fcfc4", 0.4)
    t.glow("light", "#ffffff", 0.35)
    soft_patches(t, rnd, "sand", 18, 140, 260)
    soft_patches(t, rnd, "shade", 8, 100, 200)
    soft_patches(t, rnd, "light", 12, 50, 120)
    # long sand ripples, in bands of parallel waves
    for _ in range(16):
        x, y = rnd.uniform(0, S), rnd.uniform(0, S)
        for k in range(3):
            w = rnd.uniform(80, 150)
            t.shape(x, y + k * 22, w, lambda a, b, w=w: f'<path d="M{a - w:.0f},{b:.0f} Q{a - w / 2:.0f},{b - 14:.0f} {a:.0f},{b:.0f} '
                    f'T{a + w:.0f},{b:.0f}" fill="none" stroke="#b89f6a" stroke-opacity="0.3" stroke-width="5" stroke-linecap="round"/>')
    dots(t, rnd, 50, "#fffbe8", 3, 7, 0.55)
    dots(t, rnd, 25, "#a88f62", 2, 4, 0.4)
    t.write()


def seagrass():
    t, rnd = Tile("seagrass", "#5fb79a"), random.Random(22)
    t.glow("sand", "#e8e0a8", 0.4)
    t.glow("dark", "#2f7f62", 0.5)
    soft_patches(t, rnd, "sand", 10, 120, 220)
    soft_patches(t, rnd, "dark", 14, 120, 240)
    # tufts of grass blades fanning out from a point
    for _ in range(70):
        x, y = rnd.uniform(0, S), rnd.uniform(0, S)
        col = rnd.choice(["#3f9a5a", "#5cb060", "#78c46a", "#2f8450"])
        blades = [(rnd.uniform(-40, 40), rnd.uniform(30, 60)) for _ in range(rnd.randint(3, 6))]
        rot = rnd.uniform(0, 360)

        def tuft(a, b, blades=blades, col=col, rot=rot):
            paths = "".join(f'<path d="M0,0 Q{dx * 0.3:.0f},{-h * 0.6:.0f} {dx:.0f},{-h:.0f}" fill="none" stroke="{col}" '
                            f'stroke-opacity="0.7" stroke-width="6" stroke-linecap="round"/>' for dx, h in blades)
            return f'<g transform="translate({a:.0f} {b:.0f}) rotate({rot:.0f})">{paths}</g>'
        t.shape(x, y, 70, tuft)
    dots(t, rnd, 30, "#f4ffe0", 2, 5, 0.4)
    t.write()


def coralgarden():
    t, rnd = Tile("coralgarden", "#8fd8d0"), random.Random(23)
    t.glow("sand", "#fff0cc", 0.55)
    t.glow("warm", "#ffb08a", 0.3)
    soft_patches(t, rnd, "sand", 14, 140, 240)
    soft_patches(t, rnd, "warm", 8, 80, 160)
    palette = ["#ff7f9f", "#ffa64d", "#b47cff", "#ff5e6a", "#5fd39a", "#ffd25e"]
    # branching coral, seen from above: a few forked strokes
    for _ in range(40):
        x, y, c = rnd.uniform(0, S), rnd.uniform(0, S), rnd.choice(palette)
        arms = [(rnd.uniform(0, 360), rnd.uniform(18, 40)) for _ in range(rnd.randint(3, 5))]

        def branch(a, b, arms=arms, c=c):
            out = []
            for ang, L in arms:
                ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))
                ex, ey = a + ca * L, b + sa * L
                out.append(f'<path d="M{a:.0f},{b:.0f} L{ex:.0f},{ey:.0f} M{ex:.0f},{ey:.0f} l{ca * 12 - sa * 9:.0f},{sa * 12 + ca * 9:.0f} '
                           f'M{ex:.0f},{ey:.0f} l{ca * 12 + sa * 9:.0f},{sa * 12 - ca * 9:.0f}" stroke="{c}" stroke-opacity="0.6" '
                           f'stroke-width="8" stroke-linecap="round" fill="none"/>')
            return "".join(out)
        t.shape(x, y, 70, branch)
    dots(t, rnd, 40, "#ffffff", 3, 6, 0.45)
    t.write()


def kelpdark():
    t, rnd = Tile("kelpdark", "#1d4f4a"), random.Random(24)
    t.glow("dark", "#0c2a2a", 0.6)
    t.glow("shaft", "#7fd0a0", 0.22)
    soft_patches(t, rnd, "dark", 16, 140, 260)
    soft_patches(t, rnd, "shaft", 8, 90, 180)
    for _ in range(34):
        x, y = rnd.uniform(0, S), rnd.uniform(0, S)
        ang, L = rnd.uniform(0, 360), rnd.uniform(110, 200)
        col = rnd.choice(["#2f6f3a", "#3f7f38", "#27603a", "#4f8a40"])

        def frond(a, b, ang=ang, L=L, col=col, bend=rnd.uniform(-0.5, 0.5)):
            ca, sa = math.cos(math.radians(ang)), math.sin(math.radians(ang))
            ex, ey = a + ca * L, b + sa * L
            mx, my = a + ca * L / 2 - sa * L * bend, b + sa * L / 2 + ca * L * bend
            return (f'<path d="M{a:.0f},{b:.0f} Q{mx:.0f},{my:.0f} {ex:.0f},{ey:.0f}" fill="none" stroke="#0f2a1c" stroke-opacity="0.5" '
                    f'stroke-width="26" stroke-linecap="round"/>'
                    f'<path d="M{a:.0f},{b:.0f} Q{mx:.0f},{my:.0f} {ex:.0f},{ey:.0f}" fill="none" stroke="{col}" stroke-opacity="0.65" '
                    f'stroke-width="15" stroke-linecap="round"/>')
        t.shape(x, y, 210, frond)
    dots(t, rnd, 30, "#b8f0c8", 2, 5, 0.35)
    t.write()


def slope():
    t, rnd = Tile("slope", "#2d5878"), random.Random(25)
    t.glow("dark", "#16324a", 0.55)
    t.glow("light", "#6fa8c8", 0.3)
    soft_patches(t, rnd, "light", 10, 120, 220)
    # rock ledges: long bands, dark below a lit rim
    for _ in range(12):
        x, y, L = rnd.uniform(0, S), rnd.uniform(0, S), rnd.uniform(200, 360)
        tilt = rnd.uniform(-40, 40)

        def ledge(a, b, L=L, tilt=tilt):
            d = f"M{a - L / 2:.0f},{b - tilt / 2:.0f} L{a + L / 2:.0f},{b + tilt / 2:.0f}"
            return (f'<path d="{d}" stroke="#0f2236" stroke-opacity="0.55" stroke-width="40" stroke-linecap="round" transform="translate(0 14)"/>'
                    f'<path d="{d}" stroke="#4f7f98" stroke-opacity="0.6" stroke-width="16" stroke-linecap="round"/>')
        t.shape(x, y, L / 2 + 40, ledge)
    soft_patches(t, rnd, "dark", 12, 120, 240)
    dots(t, rnd, 40, "#cfe8ff", 2, 4, 0.45)
    t.write()


def dusk():
    t, rnd = Tile("dusk", "#2f4a86"), random.Random(26)
    t.glow("violet", "#6a4aa8", 0.45)
    t.glow("teal", "#3f7fa8", 0.4)
    t.glow("dark", "#1a2a58", 0.5)
    soft_patches(t, rnd, "teal", 12, 140, 260)
    soft_patches(t, rnd, "violet", 12, 130, 240)
    soft_patches(t, rnd, "dark", 10, 120, 220)
    # marine snow drifting down, and a few faint jelly glows
    dots(t, rnd, 120, "#e0e8ff", 1.5, 3.5, 0.55)
    for _ in range(10):
        t.blob("violet", rnd.uniform(0, S), rnd.uniform(0, S), 26, 20, 0)
    t.write()


def smoker():
    t, rnd = Tile("smoker", "#1e1a22"), random.Random(27)
    t.glow("ash", "#3a3440", 0.6)
    t.glow("heat", "#ff7a3a", 0.4)
    soft_patches(t, rnd, "ash", 18, 140, 260)
    # chimneys seen from above: dark rings with a glowing rim and a plume of smoke
    for _ in range(10):
        x, y, r = rnd.uniform(0, S), rnd.uniform(0, S), rnd.uniform(26, 46)
        t.blob("heat", x, y, r * 2.2, r * 2.2, 0)
        t.blob("ash", x + rnd.uniform(-60, 60), y + rnd.uniform(-60, 60), r * 3, r * 2, rnd.uniform(0, 180))
        t.shape(x, y, r + 10, lambda a, b, r=r: f'<circle cx="{a:.0f}" cy="{b:.0f}" r="{r:.0f}" fill="#0c0a0e" stroke="#ff9a50" '
                f'stroke-opacity="0.75" stroke-width="6"/><circle cx="{a:.0f}" cy="{b:.0f}" r="{r * 0.45:.0f}" fill="#ffb060" fill-opacity="0.35"/>')
    dots(t, rnd, 50, "#ffb080", 1.5, 3.5, 0.45)
    t.write()


def brine():
    t, rnd = Tile("brine", "#18263a"), random.Random(28)
    t.glow("pool", "#7a9ab8", 0.45)
    t.glow("dark", "#0a1220", 0.6)
    t.glow("mussel", "#c8b070", 0.3)
    soft_patches(t, rnd, "dark", 14, 140, 260)
    # brine pools: silvery ovals with a shore of mussels
    for _ in range(7):
        x, y, rx, ry = rnd.uniform(0, S), rnd.uniform(0, S), rnd.uniform(70, 130), rnd.uniform(40, 80)
        rot = rnd.uniform(0, 180)
        t.blob("mussel", x, y, rx * 1.3, ry * 1.3, rot)
        t.shape(x, y, rx + 10, lambda a, b, rx=rx, ry=ry, rot=rot: f'<ellipse cx="{a:.0f}" cy="{b:.0f}" rx="{rx:.0f}" ry="{ry:.0f}" '
                f'transform="rotate({rot:.0f} {a:.0f} {b:.0f})" fill="#9ab8d0" fill-opacity="0.35" stroke="#dfe8f0" '
                f'stroke-opacity="0.4" stroke-width="5"/>')
    dots(t, rnd, 60, "#d8f0ff", 1.5, 3, 0.5)
    t.write()


def ooze():
    t, rnd = Tile("ooze", "#1c1f30"), random.Random(29)
    t.glow("silt", "#4a4a5e", 0.5)
    t.glow("dark", "#0c0e1a", 0.55)
    t.glow("glow", "#8a7aff", 0.3)
    soft_patches(t, rnd, "silt", 18, 140, 280)
    soft_patches(t, rnd, "dark", 12, 120, 240)
    # tracks left in the sediment by slow crawlers, and a few glowing specks
    for _ in range(10):
        x, y = rnd.uniform(0, S), rnd.uniform(0, S)
        pts = [(x, y)]
        a = rnd.uniform(0, 2 * math.pi)
        for _ in range(8):
            a += rnd.uniform(-0.5, 0.5)
            pts.append((pts[-1][0] + math.cos(a) * 30, pts[-1][1] + math.sin(a) * 30))

        def track(px, py, pts=pts, x=x, y=y):
            d = "M" + " L".join(f"{qx - x + px:.0f},{qy - y + py:.0f}" for qx, qy in pts)
            return f'<path d="{d}" fill="none" stroke="#5a5a72" stroke-opacity="0.5" stroke-width="8" stroke-dasharray="6 10" stroke-linecap="round"/>'
        t.shape(x, y, 260, track)
    for _ in range(12):
        t.blob("glow", rnd.uniform(0, S), rnd.uniform(0, S), 14, 14, 0)
    dots(t, rnd, 50, "#b0a8ff", 1.5, 3, 0.6)
    t.write()


if __name__ == "__main__":
    for make in (lagoon, reef, sand, seagrass, coralgarden, kelp, kelpdark, slope, dusk, twilight, vent, smoker,
                 brine, ooze, trench, abyss):
        make()

#!/usr/bin/env python3
"""Checks that an unpacked Debian package of the game tells one story about itself:

- one component id for the metainfo (its <id> and launchable), the desktop entry and the icons;
- the desktop entry starts the packaged game in /usr/games, and nothing is in /usr/bin;
- the newest release in the metainfo and in the changelog is the package's version, both with the
  same date, every release dated and listed newest first, the two lists the same;
- every screenshot names a PNG of the source tree of the declared size;
- the copyright file is machine-readable, every licence it names has its text, and every font of
  the source content and of the package has a paragraph of its own (not just the "*" one).

    check_metadata.py --root ROOT --source SOURCE_DIR --app-id ID --version VERSION

Prints one line per fault and exits 1 on any; prints what it checked and exits 0 otherwise.
"""
import argparse
import datetime
import email.utils
import fnmatch
import gzip
import re
import struct
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

faults = []


def fault(text):
    faults.append(text)
    print(f"check_metadata: {text}", file=sys.stderr)


def png_size(path):
    data = path.read_bytes()[:24]
    if len(data) < 24 or data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", data[16:24])


def check_metainfo(root, source, app_id, version):
    path = root / "usr/share/metainfo" / f"{app_id}.metainfo.xml"
    if not path.is_file():
        fault(f"no metainfo at /{path.relative_to(root)}")
        return []
    tree = ET.parse(path).getroot()
    if tree.findtext("id") != app_id:
        fault(f"metainfo <id> is '{tree.findtext('id')}', not '{app_id}'")
    launchable = tree.find("launchable[@type='desktop-id']")
    if launchable is None or launchable.text != f"{app_id}.desktop":
        fault(f"metainfo launchable is not '{app_id}.desktop'")
    if tree.findtext("provides/binary") != "gobble":
        fault("metainfo does not provide the binary 'gobble'")

    releases = []
    for r in tree.findall("releases/release"):
        date = r.get("date")
        if not date or not re.fullmatch(r"\d{4}-\d{2}-\d{2}", date):
            fault(f"metainfo release {r.get('version')} has no date (YYYY-MM-DD)")
            continue
        releases.append((r.get("version"), datetime.date.fromisoformat(date)))
    if not releases:
        fault("metainfo lists no dated release")
    elif releases[0][0] != version:
        fault(f"metainfo's newest release is {releases[0][0]}, the package is {version}")
    if [d for _, d in releases] != sorted((d for _, d in releases), reverse=True):
        fault("metainfo releases are not newest first")

    shots = tree.findall("screenshots/screenshot/image")
    if not shots:
        fault("metainfo has no screenshots")
    for image in shots:
        url = image.text or ""
        rel = url[url.find("dist/screenshots/"):] if "dist/screenshots/" in url else None
        if not url.startswith("https://") or rel is None:
            fault(f"screenshot '{url}' is not an https address of dist/screenshots/ in the source tree")
            continue
        size = png_size(source / rel) if (source / rel).is_file() else None
        if size is None:
            fault(f"screenshot '{url}': {rel} is not a PNG in the source tree")
        elif size != (int(image.get("width", 0)), int(image.get("height", 0))):
            fault(f"screenshot {rel} is {size[0]}x{size[1]}, the metainfo says "
                  f"{image.get('width')}x{image.get('height')}")
    return releases


def check_desktop_and_icons(root, app_id):
    entry = root / "usr/share/applications" / f"{app_id}.desktop"
    if not entry.is_file():
        fault(f"no desktop entry at /{entry.relative_to(root)}")
        return
    keys = dict(line.split("=", 1) for line in entry.read_text().splitlines() if "=" in line)
    if keys.get("Icon") != app_id:
        fault(f"desktop entry Icon is '{keys.get('Icon')}', not '{app_id}'")
    command = keys.get("Exec", "").split()[0] if keys.get("Exec") else ""
    if command != "gobble" or not (root / "usr/games" / command).is_file():
        fault(f"desktop entry Exec '{keys.get('Exec')}' does not start /usr/games/gobble")
    if (root / "usr/bin").exists():
        fault("the package has /usr/bin (the game belongs in /usr/games)")
    svg = root / "usr/share/icons/hicolor/scalable/apps" / f"{app_id}.svg"
    png = root / "usr/share/icons/hicolor/256x256/apps" / f"{app_id}.png"
    if not svg.is_file():
        fault(f"no icon /{svg.relative_to(root)}")
    if not png.is_file() or png_size(png) != (256, 256):
        fault(f"no 256x256 PNG icon /{png.relative_to(root)}")
    others = [p for p in (root / "usr/share/icons").rglob("*") if p.is_file() and p.stem != app_id]
    for p in others:
        fault(f"icon /{p.relative_to(root)} is not named after the component id")


def check_changelog(root, version, releases):
    path = root / "usr/share/doc/gobble/changelog.gz"
    if not path.is_file():
        fault("no /usr/share/doc/gobble/changelog.gz")
        return
    text = gzip.decompress(path.read_bytes()).decode()
    entries = []
    for m in re.finditer(r"^gobble \(([^)]+)\) .*?^ -- .+?  (.+)$", text, re.M | re.S):
        entries.append((m.group(1), email.utils.parsedate_to_datetime(m.group(2)).date()))
    if not entries:
        fault("the changelog has no entry")
        return
    if entries[0][0] != version:
        fault(f"the changelog's newest entry is {entries[0][0]}, the package is {version}")
    if releases and entries != releases:
        fault(f"the changelog's releases {entries} are not the metainfo's {releases}")


def paragraphs(text):
    out, current, key = [], {}, None
    for line in text.splitlines():
        if not line.strip():
            if current:
                out.append(current)
            current, key = {}, None
        elif line[0] in " \t" and key:
            current[key] += "\n" + line.strip()
        else:
            key, _, value = line.partition(":")
            current[key] = value.strip()
    if current:
        out.append(current)
    return out


def check_copyright(root, source):
    path = root / "usr/share/doc/gobble/copyright"
    if not path.is_file():
        fault("no /usr/share/doc/gobble/copyright")
        return
    paras = paragraphs(path.read_text())
    if not paras or not paras[0].get("Format", "").startswith(
            "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0"):
        fault("the copyright file is not in the machine-readable format")
        return
    files = [p for p in paras[1:] if "Files" in p]
    texts = {p["License"].split("\n")[0] for p in paras[1:] if "Files" not in p and "\n" in p.get("License", "")}
    for p in files:
        licence = p.get("License", "")
        if not licence:
            fault(f"the copyright paragraph for '{p['Files']}' names no licence")
        if "\n" in licence:  # the text is in the paragraph itself
            continue
        for name in re.split(r"\s+(?:and|or)\s+|,\s*", licence):
            if name not in texts:
                fault(f"the copyright file names licence '{name}' without its text")

    def owner(rel):  # the last paragraph whose Files patterns match (later ones win)
        found = None
        for p in files:
            if any(fnmatch.fnmatchcase(rel, pat) for pat in p["Files"].split()):
                found = p
        return found

    fonts = {f"assets/Fonts/{p.name}" for p in (source / "assets/Fonts").glob("*") if p.suffix in (".ttf", ".otf")}
    packaged = root / "usr/share/gobble/assets"
    fonts |= {f"assets/{p.relative_to(packaged)}" for p in packaged.rglob("*") if p.suffix in (".ttf", ".otf")}
    for rel in sorted(fonts):
        p = owner(rel)
        if p is None or p["Files"].split() == ["*"]:
            fault(f"the copyright file has no paragraph of its own for the font {rel}")
    return len(files), sorted(fonts)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", type=Path, required=True)
    ap.add_argument("--source", type=Path, required=True)
    ap.add_argument("--app-id", required=True)
    ap.add_argument("--version", required=True)
    a = ap.parse_args()
    releases = check_metainfo(a.root, a.source, a.app_id, a.version)
    check_desktop_and_icons(a.root, a.app_id)
    check_changelog(a.root, a.version, releases)
    copyright = check_copyright(a.root, a.source)
    if faults:
        return 1
    print(f"check_metadata: {a.app_id}: metainfo, desktop entry and icons agree; "
          f"releases {', '.join(f'{v} ({d})' for v, d in releases)} in the metainfo and the changelog; "
          f"copyright: {copyright[0]} file paragraphs, fonts covered: {', '.join(copyright[1]) or 'none'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

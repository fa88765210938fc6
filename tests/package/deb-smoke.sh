#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, unpacks it into a temporary root and
# runs the unpacked game from there: --version, --validate, a short headless run with a
# screenshot, and a start through PATH. Checks that the content comes from the unpacked copy, that
# the desktop files are in place and that the package depends on no -dev package.
#
#   tests/package/deb-smoke.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: deb-smoke.sh BUILD_DIR}
build=$(cd "$build" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/gobble-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "deb-smoke: FAIL: $*" >&2
  exit 1
}

echo "deb-smoke: packaging"
(cd "$work" && "${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
deb=$(find "$work/out" -maxdepth 1 -name 'gobble_*.deb' | head -n 1)
[ -n "$deb" ] || fail "no gobble_*.deb in $work/out"
echo "deb-smoke: built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

depends=$(dpkg-deb -f "$deb" Depends)
echo "deb-smoke: Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib"
done
if grep -q -- '-dev\b' <<<"$depends"; then fail "Depends names a -dev package"; fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/gobble \
  usr/share/gobble/assets/Scenes \
  usr/share/applications/gobble.desktop \
  usr/share/metainfo/gobble.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/gobble.svg \
  usr/share/icons/hicolor/256x256/apps/gobble.png; do
  [ -e "$root/$f" ] || fail "missing from the package: /$f"
done
[ -e "$root/usr/share/man/man6/gobble.6.gz" ] || [ -e "$root/usr/share/man/man6/gobble.6" ] ||
  fail "missing from the package: the man page in /usr/share/man/man6"

# A PNG's width and height sit big-endian at bytes 16..23.
size=$(od -An -tu1 -j16 -N8 "$root/usr/share/icons/hicolor/256x256/apps/gobble.png" | tr -s ' ')
[ "$size" = " 0 0 1 0 0 0 1 0" ] || fail "the PNG icon is not 256x256 (header bytes:$size)"

bin="$root/usr/bin/gobble"
version=$("$bin" --version)
echo "deb-smoke: $version"
[[ "$version" =~ ^gobble\ [0-9]+\.[0-9]+ ]] || fail "--version printed '$version'"

assets="$root/usr/share/gobble/assets"
expect_root() {  # log file: the content must have come from the unpacked copy
  grep -qF "content from '$assets'" "$1" || { cat "$1" >&2; fail "content not taken from $assets"; }
}

echo "deb-smoke: --validate"
"$bin" --validate --data-dir "$work/data-validate" >"$work/validate.out" 2>&1 ||
  { cat "$work/validate.out" >&2; fail "--validate failed"; }
expect_root "$work/data-validate/gobble.log"

echo "deb-smoke: headless run"
"$bin" --headless --frames 180 --fixed-dt 0.016667 --seed 7 --data-dir "$work/data-run" \
  --screenshot "$work/shot.png" >"$work/run.out" 2>&1 || { cat "$work/run.out" >&2; fail "headless run failed"; }
expect_root "$work/data-run/gobble.log"
[ -s "$work/shot.png" ] || fail "the headless run wrote no screenshot"

echo "deb-smoke: started through PATH"
(cd "$work" && PATH="$root/usr/bin:$PATH" gobble --validate --data-dir "$work/data-path" >"$work/path.out" 2>&1) ||
  { cat "$work/path.out" >&2; fail "gobble started through PATH failed"; }
expect_root "$work/data-path/gobble.log"

echo "deb-smoke: OK"

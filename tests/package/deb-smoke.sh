#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree and holds it to the distribution's
# own checks: lintian, appstreamcli validate and desktop-file-validate, each failing the test on
# any finding it prints. Then checks that the metadata tells one story (check_metadata.py: one
# component id, releases and changelog, screenshots, copyright), unpacks the package into a
# temporary root and runs the unpacked game from there: --version, --validate, a short headless
# run with a screenshot, a start through PATH and one through the desktop entry's Exec line. The
# content must come from the unpacked copy and the fonts from the system's fonts-quicksand, which
# the package depends on instead of carrying its own copy; it depends on no -dev package.
# Needs no root and changes nothing outside its temporary folder.
#
#   tests/package/deb-smoke.sh BUILD_DIR            (GOBBLE_APP_ID: the component id expected)
set -euo pipefail

build=${1:?usage: deb-smoke.sh BUILD_DIR}
build=$(cd "$build" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/gobble-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "deb-smoke: FAIL: $*" >&2
  exit 1
}
need() {
  command -v "$1" >/dev/null 2>&1 || fail "$1 is not installed (scripts/install-deps installs it)"
}
need lintian
need appstreamcli
need desktop-file-validate

echo "deb-smoke: packaging"
(cd "$work" && "${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
deb=$(find "$work/out" -maxdepth 1 -name 'gobble_*.deb' | head -n 1)
[ -n "$deb" ] || fail "no gobble_*.deb in $work/out"
echo "deb-smoke: built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
version=$(dpkg-deb -f "$deb" Version)

depends=$(dpkg-deb -f "$deb" Depends)
echo "deb-smoke: Depends: $depends"
for pkg in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 fonts-quicksand; do
  grep -q "\b$pkg\b" <<<"$depends" || fail "Depends lacks $pkg"
done
if grep -q -- '-dev\b' <<<"$depends"; then fail "Depends names a -dev package"; fi

# lintian prints one line per tag at or above warning by default; any such line is a finding.
# (As root it also says it would rather not run as root, which is no finding about the package.)
echo "deb-smoke: lintian"
lintian_rc=0
lintian --fail-on error,warning "$deb" >"$work/lintian.out" 2>&1 || lintian_rc=$?
findings=$(grep -v 'running with root privileges is not recommended' "$work/lintian.out" || true)
if [ -n "$findings" ] || [ "$lintian_rc" -ne 0 ]; then
  echo "$findings" >&2
  fail "lintian reports findings on the package (exit $lintian_rc)"
fi
echo "deb-smoke: lintian: no error, no warning"

root="$work/root"
dpkg-deb -x "$deb" "$root"
app_id=${GOBBLE_APP_ID:-$(basename "$(find "$root/usr/share/metainfo" -name '*.metainfo.xml' | head -n 1)" .metainfo.xml)}
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
entry="$root/usr/share/applications/$app_id.desktop"
[ -f "$metainfo" ] || fail "missing from the package: /usr/share/metainfo/$app_id.metainfo.xml"
[ -f "$entry" ] || fail "missing from the package: /usr/share/applications/$app_id.desktop"

# appstreamcli prints "Validation was successful" and nothing else when it has nothing to say;
# by default it reports errors, warnings and infos, and each of them counts here.
echo "deb-smoke: appstreamcli validate --no-net"
appstream_rc=0
appstreamcli validate --no-net --no-color "$metainfo" >"$work/appstream.out" 2>&1 || appstream_rc=$?
if [ "$appstream_rc" -ne 0 ] || grep -qv 'Validation was successful' "$work/appstream.out"; then
  cat "$work/appstream.out" >&2
  fail "appstreamcli reports findings on the metainfo (exit $appstream_rc)"
fi
echo "deb-smoke: appstreamcli: $(tr -d '✔' <"$work/appstream.out" | xargs)"

# desktop-file-validate prints nothing for a valid entry; errors, warnings and hints all count.
echo "deb-smoke: desktop-file-validate"
desktop_rc=0
desktop-file-validate "$entry" >"$work/desktop.out" 2>&1 || desktop_rc=$?
if [ "$desktop_rc" -ne 0 ] || [ -s "$work/desktop.out" ]; then
  cat "$work/desktop.out" >&2
  fail "desktop-file-validate reports findings on the desktop entry (exit $desktop_rc)"
fi
echo "deb-smoke: desktop-file-validate: no finding"

python3 "$source_dir/tests/package/check_metadata.py" --root "$root" --source "$source_dir" \
  --app-id "$app_id" --version "$version" || fail "the package's metadata does not agree with itself"

for f in usr/games/gobble usr/share/gobble/assets/Scenes usr/share/man/man6/gobble.6.gz; do
  [ -e "$root/$f" ] || fail "missing from the package: /$f"
done
# The fonts fonts-quicksand installs are not in the package (lintian's duplicate-font-file says so
# for the fonts it knows; this holds whatever it knows).
if find "$root" -name 'Quicksand-*' | grep -q .; then
  fail "the package carries its own Quicksand: $(find "$root" -name 'Quicksand-*' | xargs)"
fi

bin="$root/usr/games/gobble"
printed=$("$bin" --version)
echo "deb-smoke: $printed"
[ "$printed" = "gobble $version" ] || fail "--version printed '$printed', the package is $version"

assets="$root/usr/share/gobble/assets"
expect_package_run() {  # log file: content from the unpacked copy, fonts from the system, no error
  grep -qF "content from '$assets'" "$1" || { cat "$1" >&2; fail "content not taken from $assets"; }
  for font in Quicksand-Bold Quicksand-Medium; do
    grep -qF "Font: 'Fonts/$font' is the system's '" "$1" ||
      { cat "$1" >&2; fail "the font $font was not taken from the system's fonts"; }
  done
  if grep -q '^\[error\]' "$1"; then
    grep '^\[error\]' "$1" >&2
    fail "the packaged game logged errors"
  fi
}

echo "deb-smoke: --validate"
"$bin" --validate --data-dir "$work/data-validate" >"$work/validate.out" 2>&1 ||
  { cat "$work/validate.out" >&2; fail "--validate failed"; }
grep -qF "content from '$assets'" "$work/data-validate/gobble.log" ||
  { cat "$work/data-validate/gobble.log" >&2; fail "content not taken from $assets"; }

echo "deb-smoke: headless run"
SDL_AUDIODRIVER=dummy "$bin" --headless --frames 180 --fixed-dt 0.016667 --seed 7 --data-dir "$work/data-run" \
  --screenshot "$work/shot.png" >"$work/run.out" 2>&1 || { cat "$work/run.out" >&2; fail "headless run failed"; }
expect_package_run "$work/data-run/gobble.log"
[ -s "$work/shot.png" ] || fail "the headless run wrote no screenshot"

echo "deb-smoke: started through PATH"
(cd "$work" && PATH="$root/usr/games:$PATH" gobble --validate --data-dir "$work/data-path" >"$work/path.out" 2>&1) ||
  { cat "$work/path.out" >&2; fail "gobble started through PATH failed"; }
grep -qF "content from '$assets'" "$work/data-path/gobble.log" || fail "started through PATH: content not from $assets"

# The menu starts the Exec line through PATH, where /usr/games is for every user.
exec_line=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ %[fFuUick]//g')  # no file or URL to hand it
echo "deb-smoke: started through the desktop entry: $exec_line"
# shellcheck disable=SC2086  # the Exec line is words, as the menu splits it
(cd "$work" && SDL_AUDIODRIVER=dummy PATH="$root/usr/games:$PATH" \
  $exec_line --headless --frames 30 --data-dir "$work/data-entry" >"$work/entry.out" 2>&1) ||
  { cat "$work/entry.out" >&2; fail "the desktop entry's Exec line failed"; }
expect_package_run "$work/data-entry/gobble.log"

echo "deb-smoke: OK"

#!/usr/bin/env bash
# A plain `cmake --install` of a built tree into a temporary prefix keeps the source layout: the
# game in bin/ (the Debian package alone puts it in games/), the content under share/gobble with
# its own copy of the fonts, and the desktop files named after the component id. The installed
# game finds its content next to itself and uses the content's fonts, not the system's.
#
#   tests/package/install-smoke.sh BUILD_DIR           (GOBBLE_APP_ID: the component id expected)
set -euo pipefail

build=${1:?usage: install-smoke.sh BUILD_DIR}
app_id=${GOBBLE_APP_ID:?GOBBLE_APP_ID: the component id}
work=$(mktemp -d "${TMPDIR:-/tmp}/gobble-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "install-smoke: FAIL: $*" >&2
  exit 1
}

prefix="$work/prefix"
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
for f in bin/gobble share/gobble/assets/Scenes \
  share/gobble/assets/Fonts/Quicksand-Bold.ttf share/gobble/assets/Fonts/Quicksand-Medium.ttf \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$app_id.svg" "share/icons/hicolor/256x256/apps/$app_id.png" \
  share/doc/gobble/copyright share/doc/gobble/changelog.gz share/man/man6/gobble.6.gz; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ ! -e "$prefix/games" ] || fail "a plain install made games/ (that layout is the Debian package's)"

(cd "$work" && SDL_AUDIODRIVER=dummy "$prefix/bin/gobble" --headless --frames 30 --data-dir "$work/data" \
  >"$work/run.out" 2>&1) || { cat "$work/run.out" >&2; fail "the installed game failed"; }
log="$work/data/gobble.log"
grep -qF "content from '$prefix/share/gobble/assets'" "$log" || { cat "$log" >&2; fail "content not found next to bin/"; }
if grep -qF "is the system's" "$log"; then
  cat "$log" >&2
  fail "the installed game took a font from the system although its content has it"
fi
if grep -q '^\[error\]' "$log"; then
  cat "$log" >&2
  fail "the installed game logged errors"
fi
echo "install-smoke: OK ($(cd "$prefix" && find . -type f | wc -l) files under the prefix, game in bin/)"

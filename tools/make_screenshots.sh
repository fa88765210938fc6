#!/usr/bin/env bash
# Remakes the software-centre screenshots in dist/screenshots/ with the game's own --screenshot:
# fixed seed and frame time, a stored progress laid into a fresh data folder, and the bot playing,
# so a rerun on the same content gives the same pictures. Run it after the look of the menu or the
# levels changes, and commit the PNGs (the metainfo names them; the package test checks they exist).
#
#   tools/make_screenshots.sh [BUILD_DIR]        (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build}/app/gobble
out=dist/screenshots
[ -x "$bin" ] || { echo "make_screenshots: no game at $bin; build first" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/gobble-shots.XXXXXX")
trap 'rm -rf "$work"' EXIT

# shot NAME FRAMES CURRENT_LEVEL [game options...]: levels before CURRENT_LEVEL stored as passed.
shot() {
  local name=$1 frames=$2 level=$3
  shift 3
  local data="$work/$name" passed=""
  mkdir -p "$data"
  for ((i = 1; i < level; ++i)); do passed+="$i,"; done
  printf '{"CurLv_Nor": %d, "PassLv_Nor": "%s"}\n' "$level" "$passed" >"$data/settings.json"
  SDL_AUDIODRIVER=dummy "$bin" --headless --window-size 1280x720 --frames "$frames" --fixed-dt 0.016667 \
    --seed 3 --data-dir "$data" --screenshot "$out/$name.png" "$@" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; echo "make_screenshots: $name failed" >&2; exit 1; }
  echo "make_screenshots: $out/$name.png"
}

shot menu 200 1
shot green-sea 3600 3 --autoplay   # the bot wins level 3 and plays into level 4
shot deep-sea 3600 6 --autoplay    # and level 6, into level 7

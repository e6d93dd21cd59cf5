#!/usr/bin/env bash
# Renders the shop icons into content/Textures/Icons from the catalog's bodies and trails.
# Relies on CMake (the dev preset builds the make_icons target) and Mesa's offscreen GL.
#
# Usage: tools/make_icons/make_icons.sh [path/to/make_icons]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tool="${1:-}"
if [[ -z "$tool" ]]; then
  if [[ ! -f "$root/build/dev/build.ninja" ]]; then
    cmake --preset dev -S "$root" >/dev/null
  fi
  cmake --build "$root/build/dev" --target make_icons >/dev/null
  tool="$root/build/dev/tools/make_icons/make_icons"
fi

# No display is needed; a desktop session's driver would draw the same pictures.
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" AEROLUNE_CONTENT="$root/content" \
  "$tool" "$root/content/Textures/Icons"

#!/usr/bin/env bash
# Rebuilds every game sound into content/Audio from the synthesiser, deterministically.
# Relies on CMake (the dev preset builds the synth target) and oggenc from vorbis-tools.
#
# Usage: tools/synth/make_audio.sh [path/to/synth]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/content/Audio"
synth="${1:-}"
if [[ -z "$synth" ]]; then
  if [[ ! -f "$root/build/dev/build.ninja" ]]; then
    cmake --preset dev -S "$root" >/dev/null
  fi
  cmake --build "$root/build/dev" --target synth >/dev/null
  synth="$root/build/dev/tools/synth/synth"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$synth" "$work"

# Loops and the music go out as Ogg Vorbis (small, and Vorbis keeps the exact sample count);
# the short effects stay WAV so their attacks are untouched.
ogg_clips=(copterLoop copterUp copterDown music)
mkdir -p "$out"
for wav in "$work"/*.wav; do
  name="$(basename "$wav" .wav)"
  rm -f "$out/$name.wav" "$out/$name.ogg"
  if [[ " ${ogg_clips[*]} " == *" $name "* ]]; then
    quality=4
    [[ "$name" == music ]] && quality=5
    # A fixed stream serial keeps the file byte-identical from one run to the next.
    oggenc --quiet --quality "$quality" --serial 1 --output "$out/$name.ogg" "$wav"
  else
    cp "$wav" "$out/$name.wav"
  fi
done
echo "wrote $(ls "$out" | wc -l) clips to $out"

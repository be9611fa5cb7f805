#!/usr/bin/env bash
# Builds tools/make_sounds.cpp and writes the game's sounds and the sound test
# fixtures with it. Run from anywhere; the files land in this tree.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++17 -O2 -Wall -Wextra "$ROOT/tools/make_sounds.cpp" -o "$work/make_sounds" \
    $(pkg-config --cflags --libs vorbisenc vorbis ogg) -lm
mkdir -p "$ROOT/resources/audio/effects" "$ROOT/resources/audio/music" "$ROOT/tests/sound/data"
"$work/make_sounds" "$ROOT"

#!/usr/bin/env bash
# Draws the factory skins' bitmaps and writes their skin.xml (the art tool
# in tools/skinart/, drawn with cairo), into the factory data.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/resources/factory/Kestrune Data/Tessarine"
tool="$top/build/make_skin_art"
mkdir -p "$top/build" "$out"
# shellcheck disable=SC2046
c++ -std=c++17 -O2 -Wall -Wextra -o "$tool" "$top/tools/skinart/make_skin_art.cpp" $(pkg-config --cflags --libs cairo)
"$tool" "$out"
ls -l "$out/Slate" "$out/Compact"

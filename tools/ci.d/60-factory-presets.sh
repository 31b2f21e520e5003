#!/usr/bin/env bash
# Renders every factory preset through the plug-in binary (a held note, a
# chord and a melody in the register of its category) and checks that none
# is silent, none reaches full scale, the pitched ones are in tune and no
# two sound alike (tools/presetcheck), at 44.1, 48 and 96 kHz. Uses the
# build in build/, making it when it is missing, with a home folder of its
# own.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build"
[ -x "$build/tessarine-presetcheck" ] && [ -e "$build/tessarine.so" ] || bash "$top/tools/build.sh" build
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# At the common host rates: a preset sounds the same at each.
for rate in 44100 48000 96000; do
  XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    "$build/tessarine-presetcheck" "$build/tessarine.so" "$top/resources/factory/Presets/Tessarine" --rate "$rate"
done

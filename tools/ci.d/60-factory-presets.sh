#!/usr/bin/env bash
# Renders every factory preset through the plug-in binary, as a player meets
# it, at 44.1, 48 and 96 kHz (tools/presetcheck): its category's phrases,
# loud chords at velocity 127, the demo, C4 at three velocities and the
# pitch across the keyboard, checking headroom, levels against the bank's
# median, the velocity span, tuning, DC, spikes and that no two presets
# sound alike. Uses the build in build/, making it when it is missing, with
# a home folder of its own.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build"
[ -x "$build/tessarine-presetcheck" ] && [ -e "$build/tessarine.so" ] || bash "$top/tools/build.sh" build
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
status=0
for rate in 44100 48000 96000; do
  XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    "$build/tessarine-presetcheck" "$build/tessarine.so" "$top/resources/factory/Presets/Tessarine" \
    --rate "$rate" --demo "$top/resources/demo/demo.mid" || status=1
done
exit $status

#!/usr/bin/env bash
# The main job: builds the plug-in and the headless host, shows what a host
# sees when it loads the plug-in binary, then renders the demo phrase
# through it into build/demo.wav.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/deps.sh"
bash "$top/tools/build.sh" build
# The identity part of the listing (the parameter table follows a blank line).
"$top/build/tessarine-host" info "$top/build/tessarine.so" | awk '/^$/ { done = 1 } !done'
echo
# The start values leave the master gain and the string gain at 0 and the
# horn unexcited, so a few settings on top of them make the phrase sound:
# a plucked string with a horn held under it, both near the centre.
patch=(
  --init-values
  --set 59=1.0  # Master Gain
  --set 33=0.8  # String Gain
  --set 10=0.5  # Pluck Gain
  --set 48=0.5  # Env D
  --set 49=0.6  # Env S
  --set 50=0.3  # Env R: a release of 180 ms
  --set 82=0.5  # Master pitch: 0 cents
  --set 34=0.4  # String Pan
  --set 44=0.6  # Horn Pan
  --set 20=1.0  # Lips PE: the lips drive the horn
  --set 19=0.5  # Lips Resonance
  --set 21=0.5  # Lips B+R
  --set 37=0.5  # Horn B+R
  --set 43=0.25 # Horn Gain
)
"$top/build/tessarine-host" render "$top/build/tessarine.so" "$top/resources/demo/demo.mid" \
  "$top/build/demo.wav" "${patch[@]}"
echo
echo "The demo is in $top/build/demo.wav"

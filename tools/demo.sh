#!/usr/bin/env bash
# The main job: installs what the plug-in and the headless host need (the
# list tools/packages.d/main-job.txt), builds those two targets only (no
# tests, no benchmarks), shows what a host sees when it loads the plug-in
# binary, then renders the demo phrase through it into build/demo.wav.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/deps.sh" main-job
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DTESSARINE_TESTS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target tessarine tessarine-host
# The identity part of the listing (the parameter table follows a blank line).
"$top/build/tessarine-host" info "$top/build/tessarine.so" | awk '/^$/ { done = 1 } !done'
echo
source "$top/tools/demo_patch.sh"
"$top/build/tessarine-host" render "$top/build/tessarine.so" "$top/resources/demo/demo.mid" \
  "$top/build/demo.wav" "${demo_patch[@]}"
echo
echo "The demo is in $top/build/demo.wav"

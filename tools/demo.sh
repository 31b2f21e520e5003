#!/usr/bin/env bash
# The main job: builds the plug-in and the headless host, loads the plug-in
# binary and shows what a host sees.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/deps.sh"
bash "$top/tools/build.sh" build
"$top/build/tessarine-host" info "$top/build/tessarine.so"

#!/usr/bin/env bash
# Configures and builds into the given folder (default build/); extra
# arguments go to CMake.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}
shift || true
# The tests are on unless an argument says otherwise (the main job turns
# them off in the same folder).
cmake -S "$top" -B "$top/$dir" -DCMAKE_BUILD_TYPE=Release -DTESSARINE_TESTS=ON "$@" >/dev/null
cmake --build "$top/$dir" -j"$(nproc)"

#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/deps.sh"
bash "$top/tools/build.sh" build
cd "$top/build"
ctest --output-on-failure -j"$(nproc)" --timeout 600

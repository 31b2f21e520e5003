#!/usr/bin/env bash
# The Cocoa body of the Mac services: compiled with clang against GNUstep
# and run through the Mac logic tests and its own tests, under Xvfb.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="$top/build-cocoa"
cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=Release -DTESSARINE_COCOA=ON \
  -DTESSARINE_BENCH=OFF >/dev/null
cmake --build "$out" -j"$(nproc)" --target test_platform_cocoa
(cd "$out" && ctest -L cocoa --output-on-failure --timeout 300)

#!/usr/bin/env bash
# The Mac edition on GNUstep, compiled with clang: the Cocoa body of the Mac
# services through the Mac logic tests and its own tests, and the plug-in
# module with its editor on the widget kit's Cocoa backend, loaded by the
# GNUstep test host (tests/mac); both under Xvfb. The editor's pictures are
# kept in build-cocoa/mac/pictures/.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="$top/build-cocoa"
cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=Release -DTESSARINE_COCOA=ON \
  -DTESSARINE_BENCH=OFF >/dev/null
cmake --build "$out" -j"$(nproc)" --target test_platform_cocoa test_editor_cocoa test_gui_cocoa
(cd "$out" && ctest -L cocoa --output-on-failure --timeout 300)
echo "the Mac editor's pictures on GNUstep: $out/mac/pictures"

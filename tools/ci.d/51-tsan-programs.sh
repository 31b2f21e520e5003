#!/usr/bin/env bash
# Program changes from the user-interface thread while the audio thread
# renders, under ThreadSanitizer: the voices must only ever be touched by the
# audio thread. Builds only the plug-in and the host tests, in build-tsan/
# (shared with the editor's thread test).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="$top/build-tsan"
cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARINE_TSAN=ON -DTESSARINE_BENCH=OFF >/dev/null
cmake --build "$out" -j"$(nproc)" --target tessarine test_host
# A long history keeps the earlier access's stack, without which the
# suppressions (which name the plug-in's functions) cannot match it.
TSAN_OPTIONS="halt_on_error=1 history_size=7 second_deadlock_stack=1 suppressions=$top/tools/tsan.supp" \
  "$out/tests/test_host" --gtest_filter='ProgramThreads.*'

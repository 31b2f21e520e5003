#!/usr/bin/env bash
# The editor's thread tests under ThreadSanitizer: automation from a second
# thread while the user-interface thread opens, closes and switches skins;
# the audio thread playing while the editor opens twice without a close;
# program and chunk switches on two threads while a third opens and closes
# the editor; two instances' editors on two threads at once; and the MIDI
# handlers reading links while the link page writes them. Only
# the plug-in, the host tests and the link page's tests are built, in
# build-tsan/.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="$top/build-tsan"
cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARINE_TSAN=ON -DTESSARINE_BENCH=OFF >/dev/null
cmake --build "$out" -j"$(nproc)" --target tessarine test_host test_midilink
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$top/tools/tsan.supp" \
  "$out/tests/test_host" --gtest_filter='SkinThreads.*'
# One process each: a report names the plug-in's functions only while the
# binary it came from is still the one loaded (the suppressions match by
# name), and a longer history restores both stacks of a race.
for test in $("$out/tests/test_host" --gtest_list_tests --gtest_filter='EditorThreads.*' | sed -n 's/^  //p'); do
  TSAN_OPTIONS="halt_on_error=1 history_size=7 second_deadlock_stack=1 suppressions=$top/tools/tsan.supp" \
    "$out/tests/test_host" --gtest_filter="EditorThreads.$test"
done
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$top/tools/tsan.supp" \
  "$out/tests/test_midilink" --gtest_filter='LinkThreads.*'

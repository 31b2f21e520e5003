#!/usr/bin/env bash
# Fuzzes the skin reader (every element of a skin file, over a skin folder
# with a few bitmaps, opened headless, changed, idled and closed) with
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, for
# FUZZ_SECONDS (default 60), from the seeds in tests/fuzz/corpus/skin/. The
# editor, the kit and the engine are built on their own with clang.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="$top/build-fuzz"
seconds=${FUZZ_SECONDS:-60}
cxx=${FUZZ_CXX:-clang++}
mkdir -p "$out"

# shellcheck disable=SC2207
kit=($(pkg-config --cflags cairo x11))
# shellcheck disable=SC2207
libs=($(pkg-config --libs cairo x11))
# The editor with all its areas (editor/*/), as the plug-in links it.
areas=()
for d in "$top"/editor/*/; do areas+=(-I"$d"); done
flags=(-std=c++17 -g -O1 -ffp-contract=off -fno-fast-math
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
       -I"$top/editor" "${areas[@]}" -I"$top/engine" -I"$top/vst" -I"$top/platform" -I"$top/platform/linux" -I"$top/gui" "${kit[@]}")
sources=("$top"/editor/*.cpp "$top"/editor/*/*.cpp "$top"/gui/*.cpp "$top"/gui/linux/*.cpp "$top"/engine/*.cpp
         "$top"/vst/AudioEffect.cpp "$top"/vst/AudioEffectX.cpp
         "$top"/platform/linux/MessageBox.cpp "$top"/platform/linux/X11MessageBox.cpp "$top"/platform/linux/X11PutPicture.cpp "$top"/tests/fuzz/platform_stub.cpp)

echo "-- building fuzz_skin"
"$cxx" "${flags[@]}" "$top/tests/fuzz/fuzz_skin.cpp" "${sources[@]}" "${libs[@]}" -lm -lpthread -o "$out/fuzz_skin"

echo "-- fuzz_skin for ${seconds}s"
scratch="$out/corpus-skin"
rm -rf "$scratch"
mkdir -p "$scratch"
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$top/tests/fuzz/lsan.supp" \
  "$out/fuzz_skin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=8192 \
  -print_final_stats=1 -dict="$top/tests/fuzz/skin.dict" -artifact_prefix="$out/" "$scratch" \
  "$top/tests/fuzz/corpus/skin"

#!/usr/bin/env bash
# Fuzzes the state reader (program and bank chunks, old records) with
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, for
# FUZZ_SECONDS (default 60), from the seeds in tests/fuzz/corpus/chunk/. The
# engine is built on its own with clang for this step.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="$top/build-fuzz"
seconds=${FUZZ_SECONDS:-60}
cxx=${FUZZ_CXX:-clang++}
mkdir -p "$out"

# The platform's message window draws with cairo on X11.
# shellcheck disable=SC2207
x11=($(pkg-config --cflags cairo x11))
# shellcheck disable=SC2207
libs=($(pkg-config --libs cairo x11))
flags=(-std=c++17 -g -O1 -ffp-contract=off -fno-fast-math
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
       -I"$top/engine" -I"$top/editor" -I"$top/vst" -I"$top/platform" "${x11[@]}")
sources=("$top"/engine/*.cpp "$top"/vst/AudioEffect.cpp "$top"/vst/AudioEffectX.cpp
         "$top"/platform/linux/MessageBox.cpp "$top"/platform/linux/X11MessageBox.cpp "$top"/platform/linux/X11PutPicture.cpp "$top"/tests/fuzz/platform_stub.cpp)

echo "-- building fuzz_chunk"
"$cxx" "${flags[@]}" "$top/tests/fuzz/fuzz_chunk.cpp" "${sources[@]}" "${libs[@]}" -lm -lpthread -o "$out/fuzz_chunk"

echo "-- fuzz_chunk for ${seconds}s"
scratch="$out/corpus-chunk"
rm -rf "$scratch"
mkdir -p "$scratch"
ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$out/fuzz_chunk" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix="$out/" "$scratch" "$top/tests/fuzz/corpus/chunk"

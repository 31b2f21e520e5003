#!/usr/bin/env bash
# Fuzzes the XML reader, the expression evaluator and the preset reader, the
# code that reads files from outside, with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer. Each target gets its own small build (clang,
# outside the main CMake build) and runs for FUZZ_SECONDS (default 60),
# starting from the seed corpus in tests/fuzz/corpus/<target>/. A crash fails
# the step and leaves the input in build-fuzz/crash-*: keep it as a test
# case in tests/editor/.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="$top/build-fuzz"
seconds=${FUZZ_SECONDS:-60}
cxx=${FUZZ_CXX:-clang++}
mkdir -p "$out"

flags=(-std=c++17 -g -O1 -Wall -Wextra -ffp-contract=off -fno-fast-math
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -I"$top/editor" -I"$top/editor/presets" -I"$top/engine" -I"$top/platform")
sources=("$top/editor/xmlReader.cpp" "$top/editor/KetCalc.cpp")
preset_sources=("$top/editor/presets/PresetFile.cpp" "$top/engine/ParamTable.cpp")

for target in xml ketcalc preset; do
  echo "-- building fuzz_$target"
  extra=()
  [ "$target" = preset ] && extra=("${preset_sources[@]}")
  "$cxx" "${flags[@]}" "$top/tests/fuzz/fuzz_$target.cpp" "${sources[@]}" "${extra[@]}" -o "$out/fuzz_$target"
done

for target in xml ketcalc preset; do
  echo "-- fuzz_$target for ${seconds}s"
  # New inputs go to a scratch folder; the seeds in the repository stay as they are.
  scratch="$out/corpus-$target"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$out/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=16384 -print_final_stats=1 -dict="$top/tests/fuzz/$target.dict" \
    -artifact_prefix="$out/" "$scratch" "$top/tests/fuzz/corpus/$target"
done

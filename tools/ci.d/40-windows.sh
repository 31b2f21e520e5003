#!/usr/bin/env bash
# The Windows platform services: cross-compiled with mingw-w64 and run
# under wine in a fresh prefix of their own (removed afterwards).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="$top/build-win"
mkdir -p "$out"

cxx=x86_64-w64-mingw32-g++
command -v "$cxx-win32" >/dev/null && cxx="$cxx-win32"
flags=(-std=c++17 -Wall -Wextra -Werror -O1 -static)

"$cxx" "${flags[@]}" -shared "$top/tests/platform/win/probe.cpp" -o "$out/probe.dll"
"$cxx" "${flags[@]}" -I"$top/platform" -I"$top/platform/win" \
  "$top"/platform/win/*.cpp "$top/tests/platform/win/PlatformWinTest.cpp" \
  -o "$out/test_platform_win.exe" -lcomdlg32 -lshell32 -ladvapi32

wine=wine
command -v "$wine" >/dev/null || wine=wine-stable
prefix=$(mktemp -d)
cleanup() {
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
timeout 300 "$wine" "$out/test_platform_win.exe" </dev/null

#!/usr/bin/env bash
# The Windows editions: cross-builds the two plug-in DLLs, the headless host
# and the Windows test programs with mingw-w64 (build-win/), then runs them
# under wine in a fresh prefix of their own (removed afterwards), with no
# display: the platform services' tests, the widget kit's tests on its
# Win32 backend (its window under Xvfb), the DLLs driven through their
# exports (identity, outputs, resume, the third output, the data folder),
# each DLL's editor in a window under Xvfb (its pictures are kept in
# build-win/pictures/) with the preset files on Windows, and the demo
# rendered by each DLL from its preset file and compared bit for bit with
# the Linux build of the same edition.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
win="$top/build-win"
linux="$top/build"

cmake -S "$top" -B "$win" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$win" -j"$(nproc)"
# The Linux editions the renders are compared with.
[ -x "$linux/tessarine-host" ] && [ -e "$linux/editions/tessarine_edition3.so" ] || bash "$top/tools/build.sh" build

# Each DLL exports its entry point under its two names and nothing else,
# and needs no runtime DLL beside the system's.
for dll in "$win"/Tessarine/tessarine_vst.dll "$win"/Tessarine/tessarine_vst_alt.dll; do
  dump=$(x86_64-w64-mingw32-objdump -p "$dll")
  exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | grep -E '^\s*\[ *[0-9]+\] ' \
    | awk '{ print $NF }' | sort | xargs)
  [ "$exports" = "VSTPluginMain main" ] || { echo "$dll exports: $exports"; exit 1; }
  if grep -i 'DLL Name: lib' <<<"$dump"; then
    echo "$dll needs a runtime DLL"
    exit 1
  fi
done

wine=wine
command -v "$wine" >/dev/null || wine=wine-stable
prefix=$(mktemp -d)
renders=$(mktemp -d)
cleanup() {
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  rm -rf "$prefix" "$renders"
}
trap cleanup EXIT
unset DISPLAY
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
run() { timeout 300 "$wine" "$@" </dev/null; }
winpath() { winepath -w "$1" 2>/dev/null; }
# Runs a command with its output kept back unless it fails.
quiet() { "$@" >"$renders/log" 2>&1 || { cat "$renders/log"; return 1; }; }
# The prefix is set up first, so its start-up notes stay out of the log.
# Wine has no Arial, the kit's font: the Liberation font with its metrics
# stands in, as fontconfig makes it do on Linux.
timeout 300 "$wine" wineboot -i >/dev/null 2>&1 || true
quiet run reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f

run "$win/tests-win/test_platform_win.exe"
run "$win/tests-win/test_gui_win.exe" --gtest_brief=1
# The kit's frame in a real window (a child of a window of the test), and
# each DLL's editor in a window with the preset files written and read on
# Windows, need a display: a virtual X server of their own, and a wine
# server started on it for both programs. Here a skipped test is a failure.
# The editor's pictures are kept in build-win/pictures/.
pictures="$win/pictures"
rm -rf "$pictures"
# The Windows paths first: winepath starts a wine server, which would have
# no display.
folder_w=$(winpath "$win/Tessarine")
docs_w=$(winpath "$top/docs")
pictures_w=$(winpath "$pictures")
wineserver -k 2>/dev/null || true
windowed=$(xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
  timeout 300 "$0" "$1" --gtest_filter="Win32Test.*" --gtest_brief=1; kit=$?
  timeout 300 "$0" "$2" "$3" "$4" "$5" --gtest_brief=1; editor=$?
  wineserver -k; [ $kit = 0 ] && [ $editor = 0 ]' \
  "$wine" "$win/tests-win/test_gui_win.exe" "$win/tests-win/test_editor_win.exe" "$folder_w" "$docs_w" "$pictures_w" \
  </dev/null | tr -d '\r')
echo "$windowed"
if grep -q SKIPPED <<<"$windowed"; then
  echo "the window tests were skipped: wine made no window on the virtual display"
  exit 1
fi
echo "the editor's pictures on Windows: $pictures"
run "$win/tests-win/test_plugin_win.exe" "$(winpath "$win/Tessarine")" "$(winpath "$top/resources/demo/demo.mid")"

source "$top/tools/demo_patch.sh"
demo_preset="${demo_patch[1]}"
for pair in tessarine_vst:2:2 tessarine_vst_alt:3:3; do
  IFS=: read -r name edition outputs <<<"$pair"
  dll="$win/Tessarine/$name.dll"
  shown=$(run "$win/tessarine-host.exe" info "$(winpath "$dll")" | tr -d '\r')
  grep -q "^inputs/outputs:  0/$outputs\$" <<<"$shown" \
    || { echo "$name.dll does not show 0 inputs and $outputs outputs"; exit 1; }
  quiet run "$win/tessarine-host.exe" render "$(winpath "$dll")" "$(winpath "$top/resources/demo/demo.mid")" \
    "$(winpath "$renders/$name.wav")" --preset "$(winpath "$demo_preset")"
  quiet "$linux/tessarine-host" render "$linux/editions/tessarine_edition$edition.so" \
    "$top/resources/demo/demo.mid" "$renders/linux$edition.wav" --preset "$demo_preset"
  "$linux/tessarine-host" compare "$renders/linux$edition.wav" "$renders/$name.wav"
done

# A preset file saved on Windows holds what the same save writes on Linux,
# in Windows line ends, and sounds the same when Linux reads it.
mkdir -p "$renders/win" "$renders/linux"
quiet run "$win/tessarine-host.exe" save-preset "$(winpath "$win/Tessarine/tessarine_vst.dll")" \
  "$(winpath "$renders/win/Demo.xml")" --preset "$(winpath "$demo_preset")"
quiet "$linux/tessarine-host" save-preset "$linux/tessarine.so" "$renders/linux/Demo.xml" --preset "$demo_preset"
grep -q $'\r$' "$renders/win/Demo.xml" || { echo "the preset file saved on Windows has no Windows line ends"; exit 1; }
tr -d '\r' <"$renders/win/Demo.xml" | cmp - "$renders/linux/Demo.xml" \
  || { echo "the preset file saved on Windows differs from the one saved on Linux"; exit 1; }
quiet "$linux/tessarine-host" render "$linux/tessarine.so" "$top/resources/demo/demo.mid" "$renders/from-win.wav" \
  --preset "$renders/win/Demo.xml"
quiet "$linux/tessarine-host" render "$linux/tessarine.so" "$top/resources/demo/demo.mid" "$renders/linux.wav" \
  "${demo_patch[@]}"
"$linux/tessarine-host" compare "$renders/linux.wav" "$renders/from-win.wav"

#!/usr/bin/env bash
# Writes the factory presets from their description, tools/factory-bank/
# bank.txt, with the plug-in's own preset writer (tessarine-host
# save-preset), into resources/factory/Presets/Tessarine/, replacing the
# preset files there. Needs a build in build/.
#
#   bash tools/factory-bank/make.sh [BANK.txt [FOLDER]]
#
# Every preset starts from the parameter table's start values, then the
# settings of the [*] section, then its own. A setting is ID=VALUE (an id
# or a preset key); like=NAME takes the settings of an earlier preset.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
bank=${1:-$top/tools/factory-bank/bank.txt}
out=${2:-$top/resources/factory/Presets/Tessarine}
host="$top/build/tessarine-host"
plugin="$top/build/tessarine.so"

# A home of its own, so that no user's presets or settings take part.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"

declare -A settings
order=()
name=""
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%%#*}
  line=$(echo "$line" | xargs)
  [ -z "$line" ] && continue
  if [[ $line =~ ^\[(.+)\]$ ]]; then
    name=${BASH_REMATCH[1]}
    [ -n "${settings[$name]+set}" ] && { echo "make.sh: $name is described twice" >&2; exit 1; }
    settings[$name]=""
    [ "$name" != "*" ] && order+=("$name")
    continue
  fi
  [ -z "$name" ] && { echo "make.sh: settings before the first [name]" >&2; exit 1; }
  for setting in $line; do
    if [[ $setting == like=* ]]; then
      other=${setting#like=}
      other=${other//_/ }
      [ -z "${settings[$other]+set}" ] && { echo "make.sh: $name is like an unknown $other" >&2; exit 1; }
      settings[$name]+=" ${settings[$other]}"
    else
      settings[$name]+=" $setting"
    fi
  done
done < "$bank"

mkdir -p "$out"
rm -f "$out"/*.xml
for name in "${order[@]}"; do
  args=()
  for setting in ${settings["*"]} ${settings[$name]}; do
    args+=(--set "$setting")
  done
  # Program 511 is empty at start-up: nothing of the bank the plug-in
  # itself starts with (its MIDI links) leaks into the new file.
  "$host" save-preset "$plugin" "$out/$name.xml" --program 511 --init-values "${args[@]}" >/dev/null
done
echo "wrote ${#order[@]} presets into $out"

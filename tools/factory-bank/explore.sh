#!/usr/bin/env bash
# explore.sh NAME [KEY=VALUE]...: writes /tmp/explore/NAME.xml and checks it.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
export XDG_DATA_HOME=/tmp/explore-home/data XDG_CONFIG_HOME=/tmp/explore-home/config
name=$1; shift
mkdir -p /tmp/explore
rm -f /tmp/explore/*.xml
args=()
for s in "$@"; do args+=(--set "$s"); done
"$top/build/tessarine-host" save-preset "$top/build/tessarine.so" "/tmp/explore/$name.xml" --init-values \
  --set 89=0 --set 91=0 --set 92=0 --set 93=0 --set 94=0 "${args[@]}" >/dev/null
"$top/build/tessarine-presetcheck" "$top/build/tessarine.so" /tmp/explore --verbose ${NOTE:+--note $NOTE} | grep -v nearest

#!/usr/bin/env bash
# Installs Debian packages (as root, or through sudo) from the lists in
# tools/packages.d/: every list (what the build and all the tests need), or
# only the lists named, as in `deps.sh main-job`.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here"/packages.d/*.txt)
if [ $# -gt 0 ]; then
  lists=()
  for name in "$@"; do
    [ -f "$here/packages.d/$name.txt" ] || { echo "deps.sh: no package list $name" >&2; exit 2; }
    lists+=("$here/packages.d/$name.txt")
  done
fi
mapfile -t wanted < <(cat "${lists[@]}" | sed 's/#.*//' | awk 'NF' | sort -u)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# The tests listed in tests/unprivileged.txt (cases that depend on file
# permissions, which do not bind root) run again as an unprivileged user
# when this runs as root, as CI does: each program is copied into a fresh
# folder that user owns, and run there with a filter of its lines. A listed
# test that is missing or skips fails the step. Run by a user that is not
# root, the listed tests run as that user.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build"
list="$top/tests/unprivileged.txt"
[ -d "$build/tests" ] || bash "$top/tools/build.sh" build

user=nobody
id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"

as_user() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups --reset-env -- "$@"
  else
    "$@"
  fi
}

programs=$(grep -v '^#' "$list" | awk 'NF { print $1 }' | sort -u)
for program in $programs; do
  filter=$(grep -v '^#' "$list" | awk -v p="$program" '$1 == p { print $2 }' | paste -sd: -)
  count=$(grep -v '^#' "$list" | awk -v p="$program" '$1 == p' | wc -l)
  mkdir -p "$scratch/$program"
  cp "$build/tests/$program" "$scratch/$program/"
  [ "$(id -u)" = 0 ] && chown -R "$user" "$scratch/$program"
  echo "-- $program as $(as_user id -un): $filter"
  out=$(cd "$scratch/$program" && as_user "./$program" --gtest_filter="$filter" --gtest_brief=1 2>&1) \
    || { echo "$out"; exit 1; }
  echo "$out" | tail -n 3
  if ! grep -q "^\[  PASSED  \] $count test" <<<"$out" || grep -q SKIPPED <<<"$out"; then
    echo "$program: expected $count listed tests to pass without a skip"
    exit 1
  fi
done

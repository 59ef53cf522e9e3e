#!/usr/bin/env bash
# scripts/run through a link in another folder: it builds where needed, passes its arguments on,
# and starts the editor in the caller's folder.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/questmoor-run.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/saves"
ln -s "$source_dir/scripts/run" "$work/bin/questmoor"
cd "$work/saves"
: >here.sav
"$work/bin/questmoor" --version | grep -qx "questmoor-edit [0-9.]*"
printf '14' | "$work/bin/questmoor" >out.txt 2>&1 || true
grep -qF "$work/saves" out.txt   # the listing of the caller's folder
grep -qF "here    .sav" out.txt
printf '4' | "$work/bin/questmoor" -- here.sav >/dev/null
echo "ok   scripts/run through a link, from another folder, with arguments"

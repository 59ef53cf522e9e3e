#!/usr/bin/env bash
# The Debian package: the program and its manual page, stripped, depending on the ncurses
# runtime, with the player's README and the demo save; unpacked into a scratch root, the program
# there answers --version, and every file its manual page names is there.
source "$(dirname "$0")/terminal/terminal_helpers.sh"
build=${1:?usage: $0 BUILD_DIR}
helpers_init /bin/true
out=$work

cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -c "$deb" | awk '{ print "  " $1, $6 }'
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
check "the program is in /usr/bin" grep -qxF ./usr/bin/questmoor-edit <<<"$contents"
check "the manual page is in /usr/share/man/man1, compressed" grep -qxF ./usr/share/man/man1/questmoor-edit.1.gz <<<"$contents"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
check "it depends on the ncurses runtime" grep -qE 'libncursesw6|libtinfo6' <<<"$depends"
check "it depends on the C++ runtime" grep -qF 'libstdc++6' <<<"$depends"
dpkg -x "$deb" "$out/root"
check "the unpacked program answers --version" \
  bash -c '"$0/root/usr/bin/questmoor-edit" --version | grep -qx "questmoor-edit [0-9.]*"' "$out"
check "the unpacked program is stripped" bash -c '! readelf -S "$0/root/usr/bin/questmoor-edit" | grep -qF .debug_info' "$out"
check "the copyright file is in /usr/share/doc, in the machine-readable format" \
  bash -c 'head -1 "$0/root/usr/share/doc/questmoor-edit/copyright" | grep -qF "copyright-format/1.0" &&
           grep -qx "License: Expat" "$0/root/usr/share/doc/questmoor-edit/copyright"' "$out"
check "the changelog is changelog.Debian.gz, naming this version" \
  bash -c 'zcat "$0/root/usr/share/doc/questmoor-edit/changelog.Debian.gz" | head -1 | grep -qF "($1)"' "$out" "$(dpkg-deb -f "$deb" Version)"
check "the player's README is in /usr/share/doc, for the installed program" \
  bash -c 'grep -qF "questmoor-edit game.sav" "$0" && ! grep -qE "scripts/run|\./questmoor-edit( |$)|\.exe" "$0"' \
  "$out/root/usr/share/doc/questmoor-edit/README"
check "the demo save is in its examples folder, as examples/make_demo.sh makes it" \
  bash -c 'bash "$0/../examples/make_demo.sh" "$1/demo.sav" && cmp "$1/demo.sav" "$1/root/usr/share/doc/questmoor-edit/examples/demo.sav"' \
  "$script_dir" "$out"
# Every file the manual page names is one the package holds.
manual_paths=$(zcat "$out/root/usr/share/man/man1/questmoor-edit.1.gz" | { grep -o '/usr/share/[^ )]*' || true; } | sort -u)
echo "the manual page names: $(tr '\n' ' ' <<<"$manual_paths")"
check "the manual page names the copyright file and the README" \
  bash -c 'grep -qxF /usr/share/doc/questmoor-edit/copyright <<<"$0" && grep -qxF /usr/share/doc/questmoor-edit/README <<<"$0"' "$manual_paths"
for path in $manual_paths; do
  check "the package holds $path" test -f "$out/root$path"
done
description=$(dpkg-deb -f "$deb" Description)
check "the description says what the editor is for, over a few lines" \
  bash -c 'test "$(wc -l <<<"$0")" -ge 4 && grep -qF "save-state" <<<"$0"' "$description"
finish

#!/usr/bin/env bash
# The static binary runs with nothing of the build machine: in a root that holds only the binary,
# one terminal description and a save state, it loads, edits, saves and exits in a real terminal;
# without any terminal description it says so in one line and ends with status 1.
# With QUESTMOOR_EMULATOR (a static user-mode emulator such as qemu-aarch64-static), the binary is
# one for another processor: the emulator goes into the root beside it and runs it there.
source "$(dirname "$0")/terminal/terminal_helpers.sh"
emulator=${QUESTMOOR_EMULATOR:-}
if [[ -n $emulator ]]; then in_root="/$(basename "$emulator") /questmoor-edit"; else in_root=/questmoor-edit; fi

# A root of its own: the binary, a save state, and the one terminfo entry tmux needs.
make_root() {
  mkdir -p root/usr/share/terminfo/t
  cp "$binary" root/questmoor-edit
  if [[ -n $emulator ]]; then cp "$emulator" root/; fi
  cp /lib/terminfo/t/tmux-256color root/usr/share/terminfo/t/ 2>/dev/null ||
    cp /usr/share/terminfo/t/tmux-256color root/usr/share/terminfo/t/
  make_fixture root/game.sav
}

case_runs_in_an_empty_root() {
  [[ $(id -u) -eq 0 ]] || skip "chroot needs root"
  check "the binary is statically linked" bash -c 'file "$0" | grep -qF "statically linked"' "$binary"
  check "it asks for no program loader" bash -c '! readelf -l "$0" | grep -qF "program interpreter"' "$binary"
  if [[ -z $emulator ]]; then
    check "ldd finds nothing to load" bash -c '! ldd "$0" >/dev/null 2>&1' "$binary"
  else
    echo "     $(file -b "$binary" | cut -d, -f1-2), run by $(basename "$emulator")"
    check "the emulator itself needs nothing in the root" bash -c '! readelf -l "$0" | grep -qF "program interpreter"' "$emulator"
  fi
  make_root
  echo "     the scratch root:"
  (cd root && find . | sort | sed 's/^/       /')
  # Nothing of this machine's environment: only what the root and the command line give.
  start_in_pane 80 25 tmux-256color "env -i TERM=tmux-256color LANG=C.UTF-8 HOME=/ $(command -v chroot) '$work/root' $in_root"
  check "the menu shows in the root" wait_for "4 Exit"
  check "in its colours" grep -qF $'\e[94mQuestmoor Savestate Editor' <<<"$(screen_colours)"
  keys 1
  wait_for "Load what file?"
  check "the listing is the root's" grep -qF "game    .sav" <<<"$(screen_text)"
  keys game.sav Enter
  wait_for "4 Exit"
  keys 3 Enter Down Enter
  wait_for "Limit"
  keys 77 Enter
  # No locale is installed in the root: glibc has no UTF-8 there, and the cursor is the plain mark.
  check "the sheet shows the edit, the cursor as the plain mark" wait_for "* Strength    : 77"
  keys Escape Escape 2
  wait_for "Save complete! press  buttons!"
  keys x 4
  check "Exit ends with 0" wait_for "EXIT=0"
  make_fixture expected.sav
  put_bytes expected.sav 9988 4d
  check "the file holds the same bytes as the normal build writes" cmp root/game.sav expected.sav
}

# Where the system has a UTF-8 locale (here the build machine's C.UTF-8 copied in), the sun glyph
# shows, as it does in the normal build.
case_glyph_with_a_locale() {
  [[ $(id -u) -eq 0 ]] || skip "chroot needs root"
  make_root
  mkdir -p root/usr/lib/locale
  cp -r /usr/lib/locale/C.utf8 root/usr/lib/locale/
  make_fixture root/game.sav
  start_in_pane 80 25 tmux-256color "env -i TERM=tmux-256color LANG=C.UTF-8 HOME=/ $(command -v chroot) '$work/root' $in_root game.sav"
  wait_for "4 Exit"
  keys 3
  check "with C.UTF-8 in the root the cursor is the sun glyph" wait_for "☼1 Brannoc"
  keys Escape 4
  check "Exit ends with 0" wait_for "EXIT=0"
}

# LANG names a UTF-8 locale the root does not hold: the characters are C.UTF-8's, which it does.
case_glyph_with_a_missing_utf8_locale_named() {
  [[ $(id -u) -eq 0 ]] || skip "chroot needs root"
  make_root
  mkdir -p root/usr/lib/locale
  cp -r /usr/lib/locale/C.utf8 root/usr/lib/locale/
  start_in_pane 80 25 tmux-256color "env -i TERM=tmux-256color LANG=xx_YY.UTF-8 HOME=/ $(command -v chroot) '$work/root' $in_root game.sav"
  wait_for "4 Exit"
  keys 3
  check "with LANG=xx_YY.UTF-8 the cursor is the sun glyph" wait_for "☼1 Brannoc"
  keys Escape 4
  check "Exit ends with 0" wait_for "EXIT=0"
}

case_no_terminal_description() {
  [[ $(id -u) -eq 0 ]] || skip "chroot needs root"
  make_root
  rm -r root/usr/share/terminfo
  local message status
  set +e
  message=$(env -i TERM=tmux-256color LANG=C.UTF-8 script -qec "$(command -v chroot) '$work/root' $in_root" /dev/null 2>&1)
  status=$?
  set -e
  echo "     $message"
  check "without a terminal description: one line naming TERM" \
    bash -c 'test "$(printf "%s" "$0" | tr -d "\r" | wc -l)" -le 1 && grep -qF "TERM='"'"'tmux-256color'"'"'" <<<"$0"' "$message"
  check "and status 1" test "$status" -eq 1
}

run_cases "$@"

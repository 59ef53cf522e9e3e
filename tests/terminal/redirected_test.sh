#!/usr/bin/env bash
# The real binary with keys piped in and the screen written out: whole runs from key to disk,
# the arguments, and what a script sees when something fails.
source "$(dirname "$0")/terminal_helpers.sh"

# A script that loads, visits the member list and exits: the goodbye screen, 25 rows.
case_exit_screen_as_text() {
  make_fixture game.sav
  cp game.sav original.sav
  run_keys "1game.sav"$'\r'"3${down}${esc}4"
  {
    for _ in $(seq 9); do echo; done
    echo "              goodbye"
    echo "        Written by the Questmoor Savestate Editor team"
    for _ in $(seq 14); do echo; done
  } >expected.txt
  check "exit status 0 after goodbye" test "$status" -eq 0
  check "the last screen is written as 25 rows of text" cmp -s out.txt expected.txt
  check "a visit without a save writes nothing" cmp -s game.sav original.sav
}

# The road of one edit: slot 7 (second block) renamed on row 2, strength on row 4, the gold on row
# 14 and item slot 1 (row 15) given code 9; saved.
case_road_of_one_edit() {
  make_fixture game.sav
  cp game.sav original.sav
  # shellcheck disable=SC2046
  pipe_keys 1 game.sav Enter 3 $(repeat 6 Down) Enter \
    Up Enter Bo Enter \
    Down Down Enter 99 Enter \
    $(repeat 10 Down) Enter 65535 Enter \
    Down Enter $(repeat 9 Down) Enter \
    Esc Esc 2 x 4
  cp original.sav expected.sav
  put_bytes expected.sav 538 26 19 3f 3f 3f 3f 3f 3f
  put_bytes expected.sav 232 63
  put_bytes expected.sav 10172 ff ff
  put_bytes expected.sav 634 09   # slot 7's item slot 1
  check "edit run ends with status 0" test "$status" -eq 0
  check "only the edited field bytes changed" cmp expected.sav game.sav
}

# Every spelling of the page keys, from the pipe, in the item picker of slot 1's item slot 1:
# End picks "nothing" (255); Enter on the sheet opens the picker again; Home, then PageDown, picks
# code 9.
case_page_keys_spellings() {
  make_fixture game.sav
  local to_item='3\r\033[B\033[B\033[B\033[B\033[B\033[B\033[B\033[B\033[B\033[B\033[B\033[B\r'
  local ends=('\033[F' '\033[4~' '\033OF' '\000O') homes=('\033[H' '\033[1~' '\033OH' '\000G')
  local pagedowns=('\033[6~' '\033[6~' '\000Q' '\000Q') i
  for i in 0 1 2 3; do
    cp game.sav try.sav
    run_keys_to "${to_item}${ends[$i]}\r\r${homes[$i]}${pagedowns[$i]}\r\033\0332x4" try.sav
    check "spelling $i: End, Home and PageDown reach codes 255, 0 and 9" \
      bash -c 'test "$(xxd -s 10108 -l 1 -p try.sav)" = 09 && test "$0" -eq 0' "$status"
  done
  cp game.sav try.sav
  run_keys_to "${to_item}\000Q\033[5~\000I\000Q\000Q\r\033\0332x4" try.sav
  check "PageDown, PageUp, PageUp at the top, PageDown twice: code 18" \
    test "$(xxd -s 10108 -l 1 -p try.sav)" = 12
}

# Arguments: help, version and their short forms, unknown ones, a file named on the command line.
case_arguments() {
  make_fixture game.sav
  check "--help explains the keys" bash -c '"$0" --help | grep -qF "Up, Down"' "$binary"
  check "-h is --help" bash -c 'diff <("$0" -h) <("$0" --help)' "$binary"
  check "-V is --version" bash -c '"$0" -V | grep -qx "questmoor-edit [0-9.]*"' "$binary"
  set +e
  "$binary" --frobnicate 2>err.txt
  status=$?
  set -e
  check "an unknown argument ends with status 2" test "$status" -eq 2
  check "an unknown argument is named" grep -qF -- "--frobnicate" err.txt
  set +e
  "$binary" a.sav b.sav </dev/null >/dev/null 2>err.txt
  status=$?
  set -e
  check "two files end with status 2" test "$status" -eq 2
  check "two files are named" grep -qF "more than one file" err.txt
  run_keys_to '3\033[B\r\033[B\r42\r\033\0332x4' -- game.sav
  check "FILE loads at once: Edit works without a load, and the save lands" \
    bash -c 'test "$(xxd -s 9989 -l 1 -p game.sav)" = 2a && test "$0" -eq 0' "$status"
  run_keys_to "1" game.sav
  check "after FILE, Load is greyed: 1 only rings, keys run out" grep -q "^Input past end of file" out.txt
  make_fixture ./-dash.sav
  run_keys_to '3\033\0334' -- -dash.sav
  check "after --, a name starting with - is a file: it loads" \
    bash -c 'grep -qF "goodbye" out.txt && test "$0" -eq 0' "$status"
}

# A FILE on the command line is never created: a typing mistake must not leave an empty save.
# Other open failures are on standard error too, besides the report on the screen.
case_file_argument_failures() {
  local case name line code
  mkdir -p folder
  for case in "missing.sav|questmoor-edit: missing.sav: No such file or directory|66" \
              "nowhere/x.sav|questmoor-edit: nowhere/x.sav: No such file or directory|66" \
              "folder|questmoor-edit: folder: Path/File access error|255"; do
    IFS='|' read -r name line code <<<"$case"
    run_keys_to "" "$name"
    check "FILE $name: '$line', status $code" \
      bash -c 'test "$(cat err.txt)" = "$0" && test "$1" -eq "$2"' "$line" "$status" "$code"
  done
  check "nothing is created for a missing FILE" bash -c 'test ! -e missing.sav && test ! -e nowhere'
  run_keys "1folder"$'\r'
  check "a name typed at the prompt that cannot be opened is on standard error when redirected" \
    grep -qxF "questmoor-edit: folder: Path/File access error" err.txt
  run_keys "1typed.sav"$'\r'"4"
  check "a missing name typed at the prompt is still created" test -e typed.sav
}

# A failed save with keys piped in: the message on standard error at once, no key taken for
# it, and Exit ends with 74.
case_failed_save_seen_by_scripts() {
  run_keys "1/dev/full"$'\r'"24"
  check "the failure is on standard error, naming the file" grep -qxF "questmoor-edit: /dev/full: Disk full" err.txt
  check "the 4 after it is taken as Exit, not as the acknowledgement" test "$status" -eq 74
  check "the last screen is the goodbye" grep -qF "goodbye" out.txt
  make_fixture game.sav
  run_keys "1game.sav"$'\r'"2x4"
  check "a save that went through ends with 0" bash -c 'test "$0" -eq 0 && ! test -s err.txt' "$status"
}

# A reader that goes away early does not turn a good run into a signal's status.
case_closed_pipe_on_the_last_screen() {
  make_fixture game.sav
  set +e
  # The reader is gone well before the editor writes its last screen.
  (sleep 0.3; printf '4') | "$binary" | true
  local statuses=("${PIPESTATUS[@]}")
  set -e
  check "the editor ends with 0 when its reader has gone (got ${statuses[1]})" test "${statuses[1]}" -eq 0
}

# The demo save is what its script makes, and it loads as a party of twelve.
case_demo_save() {
  local examples=$script_dir/../../examples
  bash "$examples/make_demo.sh" demo.sav
  check "examples/demo.sav is exactly what examples/make_demo.sh makes" cmp demo.sav "$examples/demo.sav"
  run_keys_to '3' demo.sav
  check "it loads with twelve named members" \
    bash -c 'grep -qF "1 Taddeo" out.txt && grep -qF " 12 Zara" out.txt'
}

run_cases "$@"

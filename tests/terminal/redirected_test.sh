#!/usr/bin/env bash
# The real binary with keys piped in and the screen written out: whole runs from key to disk,
# the arguments, and what a script sees when something fails.
source "$(dirname "$0")/terminal_helpers.sh"

# A script that loads, visits the member list and exits: the goodbye screen, 25 rows.
case_exit_screen_as_text() {
  make_fixture game.sav
  cp game.sav original.sav
  pipe_keys 1 game.sav Enter 3 Down Esc 4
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
  local to_item
  to_item=(3 Enter $(repeat 12 Down) Enter)
  # Each spelling as key words (a zero byte and a letter is how a PC console sends them).
  local ends=($'\e[F' $'\e[4~' $'\eOF' "NUL O") homes=($'\e[H' $'\e[1~' $'\eOH' "NUL G")
  local pagedowns=($'\e[6~' $'\e[6~' "NUL Q" "NUL Q") i
  for i in 0 1 2 3; do
    cp game.sav try.sav
    # shellcheck disable=SC2086
    pipe_keys -a try.sav "${to_item[@]}" ${ends[$i]} Enter Enter ${homes[$i]} ${pagedowns[$i]} Enter Esc Esc 2 x 4
    check "spelling $i: End, Home and PageDown reach codes 255, 0 and 9" \
      bash -c 'test "$(xxd -s 10108 -l 1 -p try.sav)" = 09 && test "$0" -eq 0' "$status"
  done
  cp game.sav try.sav
  pipe_keys -a try.sav "${to_item[@]}" NUL Q PgUp NUL I NUL Q NUL Q Enter Esc Esc 2 x 4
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
  pipe_keys -a -- -a game.sav 3 Down Enter Down Enter 42 Enter Esc Esc 2 x 4
  check "FILE loads at once: Edit works without a load, and the save lands" \
    bash -c 'test "$(xxd -s 9989 -l 1 -p game.sav)" = 2a && test "$0" -eq 0' "$status"
  pipe_keys -a game.sav 1
  check "after FILE, Load is greyed: 1 only rings, keys run out" grep -q "^Input past end of file" out.txt
  make_fixture ./-dash.sav
  pipe_keys -a -- -a -dash.sav 3 Esc Esc 4
  check "after --, a name starting with - is a file: it loads" \
    bash -c 'grep -qF "goodbye" out.txt && test "$0" -eq 0' "$status"
}

# A FILE on the command line is never created: a typing mistake must not leave an empty save.
# Other open failures are on standard error too, besides the report on the screen.
case_file_argument_failures() {
  local case name line code
  mkdir -p folder
  ln -s gone.sav dangling.sav
  for case in "missing.sav|questmoor-edit: missing.sav: No such file or directory|66" \
              "nowhere/x.sav|questmoor-edit: nowhere/x.sav: No such file or directory|66" \
              "dangling.sav|questmoor-edit: dangling.sav: No such file or directory|66" \
              "folder|questmoor-edit: folder: Path/File access error|255"; do
    IFS='|' read -r name line code <<<"$case"
    pipe_keys -a "$name"
    check "FILE $name: '$line', status $code" \
      bash -c 'test "$(cat err.txt)" = "$0" && test "$1" -eq "$2"' "$line" "$status" "$code"
  done
  check "nothing is created for a missing FILE" bash -c 'test ! -e missing.sav && test ! -e nowhere'
  check "nor where a link to nothing points" test ! -e gone.sav
  pipe_keys 1 folder Enter
  check "a name typed at the prompt that cannot be opened is on standard error when redirected" \
    grep -qxF "questmoor-edit: folder: Path/File access error" err.txt
  pipe_keys 1 typed.sav Enter 4
  check "a missing name typed at the prompt is still created" test -e typed.sav
  pipe_keys 1 Enter
  check "an empty name's reason is on standard error without an empty name before it" \
    bash -c 'test "$(cat err.txt)" = "questmoor-edit: Bad file name or number" && test "$0" -eq 255' "$status"
}

# A save state packed by the format's own tool is refused at the load, the format named, with a
# status of its own, and never written into: the keys that would edit and save it do nothing.
case_packed_save_states_refused() {
  local case tool file format
  make_fixture game.sav
  for case in "gzip -k|game.sav.gz|gzip" "zstd -q -k|game.sav.zst|zstd" "xz -k|game.sav.xz|xz" \
              "bzip2 -k|game.sav.bz2|bzip2" "zip -q game.zip|game.zip|zip"; do
    IFS='|' read -r tool file format <<<"$case"
    # shellcheck disable=SC2086
    $tool game.sav
    cp "$file" original
    pipe_keys -a "$file" 3 Enter Down Enter 77 Enter Esc Esc 2 x 4
    check "$format: refused at the load with the format named, status 65" \
      bash -c 'grep -qE "^questmoor-edit: $0: An? $1 (file|archive), not a save state" err.txt &&
               test "$2" -eq 65' "$file" "$format" "$status"
    check "$format: the file's bytes unchanged" cmp "$file" original
  done
  pipe_keys -a game.sav 3 Enter Down Enter 77 Enter Esc Esc 2 x 4
  check "a flat file loads and saves as ever" \
    bash -c 'test "$(xxd -s 9988 -l 1 -p game.sav)" = 4d && test "$0" -eq 0' "$status"
}

# A failed save with keys piped in: the message on standard error at once, no key taken for
# it, and Exit ends with 74.
case_failed_save_seen_by_scripts() {
  make_read_only_fixture locked.sav
  pipe_keys -t "${as_user[*]}" 1 locked.sav Enter 2 4
  check "the failure is on standard error, naming the file" grep -qxF "questmoor-edit: locked.sav: Permission denied" err.txt
  check "the 4 after it is taken as Exit, not as the acknowledgement" test "$status" -eq 74
  check "the last screen is the goodbye" grep -qF "goodbye" out.txt
  make_fixture game.sav
  pipe_keys 1 game.sav Enter 2 x 4
  check "a save that went through ends with 0" bash -c 'test "$0" -eq 0 && ! test -s err.txt' "$status"
}

# A last screen that cannot be written (standard output on a full disk, or its reader gone before
# it comes) makes a good run end with 74, an I/O error, and says so on standard error: never 0,
# and never the status of a signal.
case_last_screen_that_cannot_be_written() {
  make_fixture game.sav
  local how status
  for how in "a full disk" "a reader gone"; do
    set +e
    if [[ $how == "a full disk" ]]; then
      printf '4' | "$binary" >/dev/full 2>err.txt
      status=$?
    else
      # The pipe's reading end is closed before the editor starts.
      printf '4' | python3 -c 'import os, subprocess, sys
reader, writer = os.pipe()
os.close(reader)
sys.exit(subprocess.run(sys.argv[1:], stdout=writer).returncode % 256)' "$binary" 2>err.txt
      status=$?
    fi
    set -e
    check "standard output on $how: status 74 (got $status)" test "$status" -eq 74
    check "standard output on $how: said on standard error" \
      grep -qxF "questmoor-edit: the last screen could not be written to standard output" err.txt
  done
  set +e
  "$binary" --help >/dev/full
  status=$?
  set -e
  check "--help on a full disk: status 74 (got $status)" test "$status" -eq 74
  printf '4' | "$binary" >out.txt 2>err.txt
  check "written in full, the same run ends with 0 and says nothing" \
    bash -c 'grep -qF goodbye out.txt && ! test -s err.txt'
}

# Keys that run out in the member list: the report on a row of its own, under the list.
case_report_under_the_member_list() {
  make_fixture game.sav
  pipe_keys 1 game.sav Enter 3
  check "Input past end of file, a row by itself, status 255" \
    bash -c 'grep -qxF "Input past end of file" out.txt && test "$0" -eq 255' "$status"
  check "every member's row is left as it was" \
    bash -c 'for n in 2 3 4 5 6 8 9 10 11 12; do grep -qx " *$n" out.txt || exit 1; done; grep -qx " *7 Mara" out.txt'
  check "the report comes after the last member" \
    bash -c 'test "$(grep -n "Input past end of file" out.txt | cut -d: -f1)" -gt "$(grep -nx " *12" out.txt | cut -d: -f1)"'
}

# The folder deleted while the editor runs, then Load: it has no entry at all, "File not found".
case_deleted_folder_is_file_not_found() {
  mkdir gone
  mkfifo keys.fifo
  (cd gone && exec "$binary" <../keys.fifo >../out.txt 2>../err.txt) &
  local pid=$! deadline=$((SECONDS + 5)) status
  exec 7>keys.fifo
  # The editor runs in the folder once the subshell has become it.
  while [[ $(readlink "/proc/$pid/exe" 2>/dev/null) != "$binary" ]] && ((SECONDS < deadline)); do sleep 0.02; done
  rmdir gone
  printf '1' >&7
  exec 7>&-
  set +e
  wait "$pid"
  status=$?
  set -e
  check "Load in a deleted folder reports File not found, status 255" \
    bash -c 'grep -qxF "File not found" out.txt && test "$0" -eq 255' "$status"
  check "and not Path not found" bash -c '! grep -qF "Path not found" out.txt'
}

# A paste taller than the screen, erased nearly all: the prompt and the answer come back into
# view as they are erased, so the row that shows the answer is the name Enter opens.
case_erased_paste_shows_what_is_opened() {
  local paste erase
  paste=$(printf 'a%.0s' $(seq 2100))
  erase=$(printf '\177%.0s' $(seq 2090))
  pipe_keys "1${paste}${erase}demo.sav"
  check "keys out at the prompt: it shows the 10 a's still held before demo.sav" \
    grep -qxF "Load what file? aaaaaaaaaademo.sav" out.txt
  pipe_keys "1${paste}${erase}demo.sav" Enter 4
  check "and that is the file Enter opens" \
    bash -c 'test -e aaaaaaaaaademo.sav && test ! -e demo.sav && test "$0" -eq 0' "$status"
}

# Names with controls that reorder or hide text are listed with '?' in their place.
case_invisible_controls_in_the_listing() {
  touch "$(printf 'a\u202eb.sav')" "$(printf 'c\u2067d.sav')" "$(printf '\u200bz.sav')"
  LANG=C.UTF-8 pipe_keys 1
  check "no right-to-left override, isolate or zero-width space reaches the screen" \
    bash -c '! LC_ALL=C grep -qP "\xe2\x80[\x8b-\x8f\xaa-\xae]|\xe2\x81[\xa6-\xa9]" out.txt'
  check "each shows as '?' in the listing's cells" \
    grep -qF "a?b     .sav      c?d     .sav" out.txt
  check "a zero-width one too, taking one column" grep -qF "?z      .sav" out.txt
}

# The demo save is what its script makes, and it loads as a party of twelve.
case_demo_save() {
  local examples=$script_dir/../../examples
  bash "$examples/make_demo.sh" demo.sav
  check "examples/demo.sav is exactly what examples/make_demo.sh makes" cmp demo.sav "$examples/demo.sav"
  pipe_keys -a demo.sav 3
  check "it loads with twelve named members" \
    bash -c 'grep -qF "1 Taddeo" out.txt && grep -qF " 12 Zara" out.txt'
}

run_cases "$@"

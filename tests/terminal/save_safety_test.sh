#!/usr/bin/env bash
# Attacks on the save itself, each made to happen for real and judged by the file's bytes, the
# screen and the status: closed standard descriptors, a disk that keeps no write, the page cache,
# a file-size limit, a file changed on disk while a script drives the editor, a save that failed
# halfway.
source "$(dirname "$0")/terminal_helpers.sh"

faulty_fs=$script_dir/faulty_fs.py
# From the file given as FILE: slot 1's strength (high block) set to 77, back to the menu.
strength77='3\r\033[B\r77\r\033\033'

# mount_faulty MODE...: the fixture game.sav in disk/, served by the faulty file system.
mount_faulty() {
  mkdir -p source disk
  make_fixture source/game.sav
  /usr/bin/python3 "$faulty_fs" "$@" source disk >fs.log 2>&1 &
  local deadline=$((SECONDS + 10))
  until mountpoint -q disk; do
    ((SECONDS < deadline)) || { cat fs.log >&2; return 1; }
    sleep 0.05
  done
}

# --- a closed standard descriptor never becomes the save file -----------------------------------
# A save state whose first bytes, read as keys, would open slot 1's sheet, give it class 1, save
# and exit.
keys_in_the_file() {
  make_fixture game.sav
  printf '3\r\r\033[B\r\033\0332x4' | dd of=game.sav conv=notrunc status=none
  cp game.sav original.sav
}

case_closed_input() {
  keys_in_the_file
  set +e
  "$binary" game.sav <&- >out.txt 2>err.txt
  status=$?
  set -e
  check "closed input reads as the end of the keys: the report and 255" \
    bash -c 'grep -q "^Input past end of file" out.txt && test "$0" -eq 255' "$status"
  check "the file's own bytes were not read as keys: byte for byte as it was" cmp game.sav original.sav
}

case_closed_output() {
  keys_in_the_file
  set +e
  printf '3\033[B\0334' | "$binary" game.sav >&- 2>err.txt
  status=$?
  set -e
  check "closed output: Exit still ends with 0" test "$status" -eq 0
  check "the last screen was not written into the file" cmp game.sav original.sav
}

# The failure line of a save that fails on a full disk lands where standard error is.
case_closed_error() {
  [[ $(id -u) -eq 0 ]] || skip "mounting needs root"
  mkdir disk
  mount -t tmpfs -o size=64k tmpfs disk
  keys_in_the_file
  # The first page is written, the fields' blocks are a hole that a full disk cannot fill.
  head -c 4096 game.sav >disk/game.sav
  truncate -s 10174 disk/game.sav
  cp disk/game.sav original.sav
  head -c 1000000 /dev/zero >disk/filler 2>/dev/null || true
  set +e
  printf "${strength77}24" | "$binary" disk/game.sav >out.txt 2>&-
  status=$?
  set -e
  check "closed error: the save fails (Exit gives 74)" test "$status" -eq 74
  check "the failure line was not written into the file" cmp disk/game.sav original.sav
}

# --- the read-back asks the disk, not the page cache ----------------------------------------------
case_disk_that_keeps_no_write() {
  mount_faulty forget
  cp source/game.sav original.sav
  pipe_keys -a disk/game.sav 3 Enter Down Enter 77 Enter Esc Esc 2 4
  check "a disk that keeps nothing fails the save: Device I/O error" \
    grep -qxF "questmoor-edit: disk/game.sav: Device I/O error" err.txt
  check "and never claims it" bash -c '! grep -qF "Save complete" out.txt'
  check "Exit after it ends with 74" test "$status" -eq 74
  check "the file keeps its old bytes" cmp disk/game.sav original.sav
  # The same run ends on the sheet instead: the edit is still there.
  pipe_keys -a disk/game.sav 3 Enter Down Enter 77 Enter Esc Esc 2 3 Enter Down
  check "after the failed save the edit is still on the sheet" grep -qF "Strength    : 77" out.txt
}

# A file system that stores the file when it is closed and fails there (a quota, a share gone),
# after the write, the sync and the read-back all went through: the save failed, and says so.
case_close_that_fails() {
  mount_faulty store-at-close
  cp source/game.sav original.sav
  editor_arguments=disk/game.sav
  start_editor
  keys 3 Enter Down Enter
  wait_for "Limit"
  keys 7 7 Enter Escape Escape 2
  wait_for "Disk full"
  check "the reason is on the screen, and the edits are kept" \
    grep -qF "The save did not finish. Your changes are kept; press a key." <<<"$(screen_text)"
  check "never Save complete" bash -c '! grep -qF "Save complete" <<<"$0"' "$(screen_text)"
  check "the file keeps its old bytes" cmp disk/game.sav original.sav
  # The share is back: the next save is tried afresh and goes through.
  touch source/.healed
  keys x 2
  wait_for "Save complete! press  buttons!"
  check "then the file holds the edit" test "$(xxd -s 9988 -l 1 -p disk/game.sav)" = 4d
  keys x 4
  check "Exit after the good save ends with 0" wait_for "EXIT=0"
  # The same failure and then Exit: the status says the save did not happen.
  rm source/.healed
  editor_arguments=disk/game.sav
  start_editor
  keys 3 Enter Down Enter
  wait_for "Limit"
  keys 5 Enter Escape Escape 2
  wait_for "Disk full"
  keys x 4
  check "Exit after the failed save ends with 74" wait_for "EXIT=74"
  check "the file still holds the last good save" test "$(xxd -s 9988 -l 1 -p disk/game.sav)" = 4d
}

# The file's cached pages are gone when the read-back starts: the save is held right after its
# last page drop, and the kernel asked how much of the file it caches.
case_pages_dropped_before_the_read_back() {
  if [[ ${QUESTMOOR_PORTABLE_BUILD:-0} == 1 ]]; then
    skip "a portable build has no call to drop cached pages; it reads back through a second descriptor"
  fi
  make_fixture game.sav
  check "before the save the whole fixture is cached" test "$(fincore --raw -n -o PAGES game.sav)" -gt 0
  # The leak checker of a sanitizer build cannot run under strace; it is not what is measured here.
  printf '2x4' | ASAN_OPTIONS=detect_leaks=0 strace -qq -o /dev/null -e trace=fadvise64 \
    -e inject=fadvise64:delay_exit=1500000:when=1 "$binary" game.sav >/dev/null 2>&1 &
  local pid=$! deadline=$((SECONDS + 5)) pages
  sleep 0.5
  pages=$(fincore --raw -n -o PAGES game.sav)
  wait "$pid" || true
  echo "     pages cached before the read-back: $pages"
  check "no page of the file is cached when the read-back starts" test "$pages" -eq 0
}

# --- a file renamed over the name during the writes is no save ---------------------------------
# The second field write is held at its start (strace prints a call's name as it starts, so the
# log shows when); another program then renames its own file over the name. The fields went
# into the file loaded, which no name holds: no "Save complete!", the edit kept, and the next
# save finds another file at the name and asks; its Y writes the edit into the other program's
# file.
case_renamed_over_during_the_writes() {
  make_fixture game.sav
  ln game.sav loaded.sav  # the file loaded, still reachable once the name holds another
  make_fixture theirs.sav
  put_bytes theirs.sav 10172 11 11
  cp theirs.sav theirs-original.sav
  # The leak checker of a sanitizer build cannot run under strace; it is not what is measured here.
  start_editor_as "env ASAN_OPTIONS=detect_leaks=0 strace -qq -o strace.log -e trace=pwrite64 -e inject=pwrite64:delay_enter=3000000:when=2"
  load_game
  keys 3 Enter Down Enter
  wait_for "Limit"
  keys 77 Enter Escape Escape
  wait_for "4 Exit"
  keys 2
  local deadline=$((SECONDS + 20)) started
  while :; do
    started=$(grep -c '^pwrite64(' strace.log 2>/dev/null) || started=0
    ((started < 2 && SECONDS < deadline)) || break
    sleep 0.05
  done
  mv theirs.sav game.sav
  wait_for "Your changes are kept" 10 || true  # the checks below say what came instead
  check "the rename came during the writes: one field written, the next held" \
    test "$(grep -c '^pwrite64(' strace.log)" -ge 2
  check "no Save complete!: the save failed, File replaced on disk during the save" \
    bash -c 'grep -qF "File replaced on disk during the save" <<<"$0" && ! grep -qF "Save complete" <<<"$0"' "$(screen_text)"
  check "the name holds the other program's file, untouched" cmp game.sav theirs-original.sav
  check "the edit went into the file loaded, which no name but ours holds" \
    test "$(xxd -s 9988 -l 1 -p loaded.sav)" = 4d
  keys x
  wait_gone "Your changes are kept"
  keys 2
  check "the next save asks" wait_for "The file has changed on disk since it was loaded."
  keys y
  wait_for "Save complete! press  buttons!" 10
  cp theirs-original.sav expected.sav
  put_bytes expected.sav 9988 4d
  check "its Y writes the kept edit into the other program's file" cmp game.sav expected.sav
  keys x 4
  wait_for "EXIT="
  check "Exit gives 0: a later save went through" grep -qF "EXIT=0" <<<"$(screen_text)"
}

# --- a file-size limit never kills a save halfway ------------------------------------------------
# under_limit KIB FILE KEYS: the editor on FILE under `ulimit -f KIB` (bash counts 1024 bytes).
under_limit() {
  set +e
  printf "$3" | bash -c 'ulimit -f "$0"; exec "$1" "$2"' "$1" "$binary" "$2" >out.txt 2>err.txt
  status=$?
  set -e
}

case_file_size_limit() {
  local case what size
  for case in "5000:a short file that must grow" "10174:a file already past the limit"; do
    size=${case%%:*}
    what=${case#*:}
    make_fixture game.sav
    truncate -s "$size" game.sav
    cp game.sav original.sav
    # Slot 5 (low block, below the limit) and slot 1 (high block, past it) edited, then saved.
    under_limit 8 game.sav '3\033[B\033[B\033[B\033[B\r\033[B\r9\r\033\033[A\033[A\033[A\033[A\r\033[B\r7\r\033\03324'
    check "$what: not killed, the save fails with Disk full, Exit gives 74" \
      bash -c 'grep -qxF "questmoor-edit: game.sav: Disk full" err.txt && test "$0" -eq 74' "$status"
    check "$what: no field changed, nor the length" cmp game.sav original.sav
  done
}

case_file_size_limit_on_the_screen() {
  make_fixture game.sav
  cp game.sav original.sav
  start_editor_as "bash -c 'ulimit -f 8; exec \"\$0\" game.sav'"
  keys 3 Enter Down Enter
  wait_for "Limit"
  keys 7 Enter Escape Escape 2
  wait_for "Disk full"
  check "the editor shows Disk full and keeps running" grep -qF "Your changes are kept" <<<"$(screen_text)"
  keys x 4
  check "Exit ends with 74" wait_for "EXIT=74"
  check "the terminal is restored" test "$(tm display-message -p -t ed "#{alternate_on}")" = 0
  check "the file is untouched" cmp game.sav original.sav
}

# --- a file changed on disk while a script drives the editor -------------------------------------
# drive FILE STEP...: the editor on FILE with keys from a pipe; a step "keys:FORMAT" sends keys
# (a printf format), a step "run:COMMAND" runs a command once the keys before it are taken.
drive() {
  local file=$1 step
  shift
  rm -f keys.fifo
  mkfifo keys.fifo
  set +e
  "$binary" "$file" <keys.fifo >out.txt 2>err.txt &
  local pid=$!
  exec 7>keys.fifo
  for step in "$@"; do
    case $step in
      keys:*) printf "${step#keys:}" >&7 ;;
      run:*) sleep 0.3 && eval "${step#run:}" ;;
    esac
  done
  exec 7>&-
  wait "$pid"
  status=$?
  set -e
}

case_changed_file_refused_in_scripts() {
  make_fixture game.sav
  drive game.sav "keys:$strength77" 'run:put_bytes game.sav 9992 11' 'keys:2x4'
  check "the save is refused on standard error, naming the file" \
    grep -qxF "questmoor-edit: game.sav: the file has changed on disk since it was loaded; not saved" err.txt
  check "no key was taken for a question: the 4 is Exit, and Exit gives 74" test "$status" -eq 74
  check "nothing was written: strength as loaded, the other program's byte kept" \
    test "$(xxd -s 9988 -l 5 -p game.sav)" = 5a5a5a5a11
}

# An I/O error halfway through a save: the low block is written, the high block is not. The next
# save, once the disk is well again, is the editor's own business: no question.
case_save_after_a_halfway_failure() {
  mount_faulty fail-from 9000
  # Slot 5's strength (low block) set to 9, slot 1's (high block) to 7.
  local edits='3\033[B\033[B\033[B\033[B\r\033[B\r9\r\033\033[A\033[A\033[A\033[A\r\033[B\r7\r\033\033'
  drive disk/game.sav "keys:${edits}2" 'run:xxd -s 230 -l 1 -p disk/game.sav >low.txt && touch source/.healed' 'keys:2x4'
  check "the first save failed halfway with Device I/O error" \
    grep -qxF "questmoor-edit: disk/game.sav: Device I/O error" err.txt
  check "after it the low block held the new byte" test "$(cat low.txt)" = 09
  check "the second save wrote both blocks, and Exit gives 0" \
    bash -c 'test "$(xxd -s 230 -l 1 -p disk/game.sav)$(xxd -s 9988 -l 1 -p disk/game.sav)" = 0907 && test "$0" -eq 0' "$status"
}

run_cases "$@"

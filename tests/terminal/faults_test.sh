#!/usr/bin/env bash
# Every failure the editor promises to survive, on the real binary, with the save-state file
# compared afterwards: full disks, read-only files, bad names, a file changed by another program,
# signals in every screen, piped keys running out, an unknown TERM, a terminal too small.
source "$(dirname "$0")/terminal_helpers.sh"

strength77="1game.sav"$'\r'"3"$'\r'"${down}"$'\r'"77"$'\r'"${esc}${esc}"

# --- saving fails: the message in place of the confirmation, edits kept --------------------------
# A disk with no room left and a save file shorter than the last field: the save must lengthen it.
case_full_disk() {
  [[ $(id -u) -eq 0 ]] || skip "mounting needs root"
  mkdir disk
  mount -t tmpfs -o size=64k tmpfs disk
  make_fixture game.sav
  head -c 300 game.sav >disk/game.sav
  cp disk/game.sav original.sav
  head -c 1000000 /dev/zero >disk/filler 2>/dev/null || true
  pipe_keys 1 disk/game.sav Enter 3 Enter Down Enter 77 Enter Esc Esc 2
  check "a full disk reports Disk full" grep -qxF "questmoor-edit: disk/game.sav: Disk full" err.txt
  check "a full disk never claims the save" bash -c '! grep -qF "Save complete" out.txt'
  check "no byte of the file changed, nor its length" cmp disk/game.sav original.sav
  # End on the sheet with its cursor on the last row, so the report lands below the sheet.
  # shellcheck disable=SC2046
  pipe_keys 1 disk/game.sav Enter 3 Enter Down Enter 77 Enter Esc Esc 2 3 Enter $(repeat 19 Down)
  check "after a failed save the edit is still on the sheet" grep -qF "Strength    : 77" out.txt
}

# Anything that is not a file on a disk is refused at the load, from the prompt and from the
# command line: a null device would load as an empty party and swallow the save. A folder keeps
# its own message, and a FIFO, no file on a disk either, gets the devices' one.
case_devices_refused_at_load() {
  mkfifo pipe
  local name
  for name in /dev/null /dev/zero /dev/full pipe; do
    pipe_keys 1 "$name" Enter 2 4
    check "$name typed at the prompt: Device unavailable on the screen and on standard error, 255" \
      bash -c 'grep -qxF "Device unavailable" out.txt && grep -qxF "questmoor-edit: $0: Device unavailable" err.txt && test "$1" -eq 255' "$name" "$status"
    pipe_keys -a "$name" 2 4
    check "$name on the command line: the same line on standard error, 255" \
      bash -c 'test "$(cat err.txt)" = "questmoor-edit: $0: Device unavailable" && test "$1" -eq 255' "$name" "$status"
  done
  check "the devices are left as they were" bash -c 'test -c /dev/null && test -c /dev/full && test -p pipe'
}

case_read_only_file() {
  make_read_only_fixture locked.sav
  cp locked.sav original.sav
  pipe_keys -t "${as_user[*]}" 1 locked.sav Enter 3 Enter Down Enter 5 Enter Esc Esc 2 4
  check "a read-only file loads and refuses the save" grep -qxF "questmoor-edit: locked.sav: Permission denied" err.txt
  check "the read-only file is unchanged" cmp -s locked.sav original.sav
  check "Exit after the failed save ends with 74" test "$status" -eq 74
}

# The README's advice works: chmod u+w the file while the editor runs, and Save again.
case_read_only_file_saved_after_chmod() {
  load_read_only_in_pane locked.sav
  keys 3 Enter Down Enter
  wait_for "Limit"
  keys 5 Enter Escape Escape 2
  wait_for "Permission denied"
  check "the first save is refused" grep -qF "Permission denied" <<<"$(screen_text)"
  keys x
  chmod u+w locked.sav
  keys 2
  wait_for "Save complete"
  check "after chmod u+w the same run saves" test "$(xxd -s 9988 -l 1 -p locked.sav)" = 05
  keys x 4
  check "and Exit ends with 0" wait_for "EXIT=0"
}

# A file with a hole under the fields, on a disk with no room: the save fails before any field
# changes, in the low block and the high block alike.
case_sparse_file_on_a_full_disk() {
  [[ $(id -u) -eq 0 ]] || skip "mounting needs root"
  mkdir disk
  mount -t tmpfs -o size=64k tmpfs disk
  truncate -s 10174 disk/game.sav
  head -c 1000000 /dev/zero >disk/filler 2>/dev/null || true
  cp disk/game.sav original.sav
  # Slot 5's strength (low block) and slot 1's (high block) edited, then saved.
  local keys="1disk/game.sav"$'\r'"3"
  keys+=$'\r'"${down}"$'\r'"7"$'\r'"${esc}"
  keys+="$(printf "${down}%.0s" 1 2 3 4)"$'\r'"${down}"$'\r'"9"$'\r'"${esc}${esc}"
  pipe_keys "${keys}24"
  check "the save reports Disk full" grep -qxF "questmoor-edit: disk/game.sav: Disk full" err.txt
  check "no field of the sparse file changed" cmp -s disk/game.sav original.sav
  rm disk/filler
  pipe_keys "${keys}2x4"
  check "with room again the same edits save" \
    bash -c 'test "$(xxd -s 230 -l 1 -p disk/game.sav)$(xxd -s 9988 -l 1 -p disk/game.sav)" = 0907 && test "$0" -eq 0' "$status"
}

# --- another program changes the file between load and save ---------------------------------------
# change_while_loaded HOW: load game.sav in tmux, edit slot 1's strength to 77, change the file
# HOW, and press 2.
change_while_loaded() {
  make_fixture game.sav
  start_editor
  load_game
  keys 3 Enter Down Enter
  wait_for "Limit"
  keys 77 Enter Escape Escape
  wait_for "4 Exit"
  "$@"
  keys 2
}

# The emulator's new state: slot 2's agility (a member the player never touched), the gold, and
# slot 1's strength, which the player changed too.
emulator_renames_a_new_state_over() {
  make_fixture new.sav
  put_bytes new.sav 9993 41
  put_bytes new.sav 10172 39 30
  put_bytes new.sav 9988 30
  cp new.sav theirs.sav
  mv new.sav game.sav
}
rewritten_in_place() { put_bytes game.sav 9992 11; }
truncated() { truncate -s 5000 game.sav; }
emptied() { truncate -s 0 game.sav; }
deleted() { rm game.sav; }

case_file_renamed_over_asks_first() {
  change_while_loaded emulator_renames_a_new_state_over
  wait_for "The file has changed on disk since it was loaded."
  check "the question says how to answer" grep -qF "              Press Y to save over it, any other key to go back." <<<"$(screen_text)"
  check "and what Y keeps" grep -qxF "              Fields you did not change keep the file's new values." <<<"$(screen_text)"
  check "nothing was written before the answer" cmp game.sav theirs.sav
  keys n
  # The question goes in the frame that shows what n did: the menu, or a save's outcome.
  wait_gone "has changed on disk"
  check "any other key goes back: nothing written" \
    bash -c 'cmp game.sav theirs.sav && ! grep -qF "Save complete" <<<"$0"' "$(screen_text)"
  keys 2
  wait_for "has changed on disk"
  keys Y
  wait_for "Save complete! press  buttons!"
  cp theirs.sav expected.sav
  put_bytes expected.sav 9988 4d
  check "Y writes the player's change into the file as it is now: every other byte the emulator's" \
    cmp game.sav expected.sav
  keys x 3 Down Enter
  wait_for "Item Slot 8"
  check "the sheet of the member left alone shows the emulator's agility" grep -qF "Agility     : 65" <<<"$(screen_text)"
  keys Escape Escape 2
  check "from then on that file saves with no question" wait_for "Save complete! press  buttons!"
  check "and no question was on the way" bash -c '! grep -qF "has changed" <<<"$0"' "$(screen_text)"
}

case_file_changed_in_place_asks_first() {
  local how
  for how in rewritten_in_place truncated emptied deleted; do
    change_while_loaded "$how"
    wait_for "has changed on disk"
    check "$how: the save asks first" grep -qF "The file has changed on disk since it was loaded." <<<"$(screen_text)"
    case $how in
      truncated | emptied)
        check "$how: the question says the file is shorter" \
          grep -qF "It is shorter than when loaded; Y puts the rest back as loaded." <<<"$(screen_text)" ;;
      deleted)
        check "$how: the question says the file was deleted" \
          grep -qF "It was deleted; Y writes it again as loaded, with your changes." <<<"$(screen_text)" ;;
    esac
    keys y
    wait_for "Save complete"
    check "$how: y saves the party at the name" test "$(xxd -s 9988 -l 1 -p game.sav)" = 4d
    if [[ $how != rewritten_in_place ]]; then
      # The fixture's bytes outside the party are not zero: each is back as loaded.
      make_fixture expected.sav
      put_bytes expected.sav 9988 4d
      check "$how: every other byte of the save state as loaded, its length too" cmp game.sav expected.sav
    fi
    if [[ $how == rewritten_in_place ]]; then
      check "$how: the other program's agility, a field the player left alone, is kept" \
        test "$(xxd -s 9992 -l 1 -p game.sav)" = 11
    fi
  done
}

# A save declined at the question did not go through: Exit says so with 74, unless a later save
# went through.
case_declined_save_sets_the_status() {
  change_while_loaded rewritten_in_place
  wait_for "has changed on disk"
  keys n
  wait_for "4 Exit"
  keys 4
  check "Exit after a declined save gives 74" wait_for "EXIT=74"
  change_while_loaded rewritten_in_place
  wait_for "has changed on disk"
  keys n
  wait_for "4 Exit"
  keys 2
  wait_for "has changed on disk"
  keys Y
  wait_for "Save complete"
  keys x 4
  check "a save through after it: Exit gives 0" wait_for "EXIT=0"
}

# --- opening fails: the report, status 255, nothing created or changed --------------------------
case_names_that_cannot_be_opened() {
  mkdir -p folder
  local case name text
  for case in "folder:Path/File access error" "nowhere/x.sav:Path not found" ":Bad file name or number" \
              "$(printf 'caf\xffe.sav'):Bad file name" \
              "$(printf 'a%.0s' $(seq 300)).sav:Bad file name"; do
    name=${case%%:*}
    text=${case#*:}
    pipe_keys 1 "$name" Enter
    check "opening '${name:0:20}' reports $text and ends with 255" bash -c 'grep -qxF "$0" out.txt && test "$1" -eq 255' "$text" "$status"
  done
  check "a missing folder is not created" test ! -e nowhere
  check "a name with a byte that is no character creates nothing" bash -c '! ls | grep -q "^caf"'
  pipe_keys 1 "caf"$'\xff'"e.sav" Enter
  check "and its reason is on standard error, without the name that was not typed" \
    grep -qxF "questmoor-edit: Bad file name" err.txt
  check "the folder given as the name is left as it was" test -z "$(ls -A folder)"
}

# A typed path is never used cut: thousands of bytes long (far past the 255 of one name in a
# folder) it names the right file, and past what the prompt takes (4096 bytes) it is refused, not
# opened as something shorter.
case_long_name_never_cut() {
  local deep=d
  while ((${#deep} < 3999)); do deep+="/d"; done
  mkdir -p "$deep"
  (cd "$deep" && make_fixture x.sav && make_fixture x.sav.bak && cp x.sav "$work/original.sav")
  pipe_keys 1 "$deep/x.sav.bak" Enter 3 Enter Down Enter 42 Enter Esc Esc 2 x 4
  check "a name of ${#deep}+ bytes opens the file it names" \
    bash -c 'cd "$0" && test "$(xxd -s 9988 -l 1 -p x.sav.bak)" = 2a && cmp -s x.sav "$1/original.sav"' "$deep" "$work"
  pipe_keys 1 "$deep/$(printf 'x%.0s' $(seq 120)).sav" Enter 2 4
  check "a name past 4096 bytes is Bad file name, status 255" \
    bash -c 'grep -qxF "Bad file name" out.txt && test "$0" -eq 255' "$status"
  check "and nothing is created for it" test "$(ls "$deep" | wc -l)" -eq 2
}

# --- piped keys run out: the report at once, in any screen, the file untouched -------------------
case_keys_running_out() {
  make_fixture game.sav
  cp game.sav original.sav
  local case keys where start elapsed
  for case in ":empty input" "1:the load prompt" "1game.sav"$'\r'"3:the member list" \
              "1game.sav"$'\r'"3"$'\r'"${esc}[A"$'\r'"Bo:a half-typed name"; do
    keys=${case%%:*}
    where=${case#*:}
    start=$(date +%s%N)
    pipe_keys "$keys"
    elapsed=$((($(date +%s%N) - start) / 1000000))
    # Only a hang fails here; how quickly is a budget of bench/run.
    check "keys running out in $where: Input past end of file, 255, no hang (${elapsed} ms)" \
      bash -c 'grep -q "^Input past end of file" out.txt && test "$0" -eq 255 && test "$1" -lt 5000' "$status" "$elapsed"
    check "keys running out in $where leave the file untouched" cmp -s game.sav original.sav
  done
}

# --- signals in every screen: terminal restored, status 128+n, the file untouched ----------------
# reach SCREEN: the keys from the main menu to that screen, with an unsaved edit where one fits.
reach() {
  case $1 in
    menu) ;;
    prompt) keys 1 && wait_for "Load what" ;;
    list) load_game && keys 3 && wait_for " 12" ;;
    sheet) reach list && keys Enter && wait_for "Item Slot 8" && keys Down Enter && wait_for "Limit" &&
      keys 7 Enter && wait_for "Strength    : 7" ;;
    editor) reach sheet && keys Up Up Enter && wait_for "New name" ;;
    picker) reach sheet && keys Down Down Down Down Down Down Down Down Down Down Down Enter && wait_for "Poison Needle" ;;
  esac
}
pane() { tm display-message -p -t ed "$1"; }
signals_in() {
  local screen=$1 signal status start elapsed
  make_fixture game.sav
  cp game.sav original.sav
  for signal in TERM HUP INT QUIT; do
    start_editor
    reach "$screen"
    start=$(date +%s%N)
    kill -"$signal" "$(editor_pid)"
    status=$((128 + $(kill -l "$signal")))
    wait_for "EXIT=$status" >/dev/null 2>&1 || true
    elapsed=$((($(date +%s%N) - start) / 1000000))
    check "SIG$signal in the $screen: status $status, main screen and cursor back, file untouched (${elapsed} ms)" \
      bash -c 'grep -qF "EXIT=$0" <<<"$1" && test "$2" = 0 && test "$3" = 1 && cmp -s game.sav original.sav' \
      "$status" "$(screen_text)" "$(pane '#{alternate_on}')" "$(pane '#{cursor_flag}')"
  done
}
case_signals_at_the_menu() { signals_in menu; }
case_signals_at_the_prompt() { signals_in prompt; }
case_signals_in_the_member_list() { signals_in list; }
case_signals_on_the_sheet() { signals_in sheet; }
case_signals_in_the_name_editor() { signals_in editor; }
case_signals_in_the_item_picker() { signals_in picker; }

# A signal while the editor waits for a key ends it, in both backends.
case_signal_ends_a_waiting_editor_at_once() {
  local backend start elapsed
  start_editor
  waiting_for_keys "$(editor_pid)"
  start=$(date +%s%N)
  kill -TERM "$(editor_pid)"
  wait_for "EXIT=143" 2
  elapsed=$((($(date +%s%N) - start) / 1000000))
  # Only a hang fails here; how quickly is a budget of bench/run.
  check "the curses backend ends on SIGTERM, no hang (${elapsed} ms)" test "$elapsed" -lt 2000
  mkfifo keys.fifo
  "$binary" <keys.fifo >out.txt 2>&1 &
  local pid=$! status
  exec 7>keys.fifo
  waiting_for_keys "$pid"  # a signal before its handlers are set would end it just the same
  start=$(date +%s%N)
  kill -TERM "$pid"
  set +e
  wait "$pid"
  status=$?
  set -e
  elapsed=$((($(date +%s%N) - start) / 1000000))
  exec 7>&-
  check "the redirected backend ends with 143, no hang (${elapsed} ms, status $status)" \
    bash -c 'test "$0" -lt 2000 && test "$1" -eq 143' "$elapsed" "$status"
}

# The screen redirected, the keyboard a terminal: a SIGTERM gives the shell its echo back.
case_redirected_run_restores_the_keyboard() {
  start_in_pane 80 25 tmux-256color "PS1='shell> ' bash --norc -i"
  wait_for "shell>"
  keys "sh -c '$binary > out.txt'" Enter
  local pid="" deadline=$((SECONDS + 5))
  while [[ -z $pid ]] && ((SECONDS < deadline)); do pid=$(editor_pid); sleep 0.02; done
  # Killed before it set the keyboard's modes, the editor would leave them as they were anyway.
  waiting_for_keys "$pid"
  check "the editor had taken the keyboard (echo and icanon off)" \
    bash -c 'stty -F "$0" -a | grep -qE -- "-icanon" && stty -F "$0" -a | grep -qE -- "-echo "' "$(pane '#{pane_tty}')"
  kill -TERM "$pid"
  deadline=$((SECONDS + 5))
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.02; done
  keys "stty -a | tr ' ' '\\n' | grep -E '^-?(echo|icanon)\$' | tr '\\n' ' '; echo MODES-\$((6 * 7))" Enter
  wait_for "MODES-42"
  local modes
  modes=$(screen_text | grep "MODES-42" | grep -vF "6 * 7" | tail -1)
  echo "     modes after SIGTERM: $modes"
  check "echo and icanon are back after SIGTERM" grep -qE "(^| )echo .*MODES-42|(^| )icanon .*MODES-42" <<<"$modes"
  check "and neither is off" bash -c '! grep -qE -- "-echo|-icanon" <<<"$0" && grep -qw echo <<<"$0" && grep -qw icanon <<<"$0"' "$modes"
}

# Ctrl-C at "Hit any key to return to system" ends the run as a signal does (130), and the
# report stays: its screen in the shell, and for a FILE named on the command line its line on
# standard error, as at the normal end.
case_ctrl_c_at_a_failure_report() {
  mkdir -p folder
  local how command
  for how in "command line|'$binary' folder" "prompt|'$binary'"; do
    command=${how#*|}
    start_in_pane 80 25 tmux-256color "PS1='shell> ' bash --norc -i"
    wait_for "shell>"
    keys "$command" Enter
    if [[ ${how%%|*} == prompt ]]; then
      wait_for "4 Exit"
      keys 1
      wait_for "Load what file?"
      keys folder Enter
    fi
    wait_for "Hit any key to return to system"
    keys C-c
    wait_for "shell> "
    keys "echo STATUS-\$((6 * 7))-\$?" Enter
    check "Ctrl-C at the report from the ${how%%|*}: status 130" wait_for "STATUS-42-130"
    check "the report is left in the shell" \
      bash -c 'grep -qxF "Path/File access error" <<<"$0" && grep -qF "Hit any key to return to system" <<<"$0"' "$(screen_text)"
    if [[ ${how%%|*} == "command line" ]]; then
      check "the reason for a FILE named on the command line is on standard error" \
        grep -qxF "questmoor-edit: folder: Path/File access error" <<<"$(screen_text)"
    fi
  done
}

# A signal the user asked to ignore (nohup, trap '' INT) stays ignored.
case_ignored_signals_stay_ignored() {
  start_editor_as "perl -e '\$SIG{INT} = \$SIG{HUP} = \"IGNORE\"; exec @ARGV'"
  kill -INT "$(editor_pid)"
  kill -HUP "$(editor_pid)"
  # Pending before the key is read, a signal that counted would end the editor before the help.
  keys F1
  check "SIGINT and SIGHUP inherited as ignored leave the editor running" \
    wait_for "Keys of the Questmoor Savestate Editor"
  keys x
  wait_gone "Keys of the Questmoor Savestate Editor"
  keys 4
  check "and it ends normally" wait_for "EXIT=0"
}

# --- an unknown TERM: one clear line naming it, status 1 -----------------------------------------
case_unknown_term() {
  local message status
  set +e
  message=$(TERM=no-such-terminal script -qec "'$binary'" /dev/null 2>&1)
  status=$?
  set -e
  check "unknown TERM names the TERM value" grep -qF "no-such-terminal" <<<"$message"
  check "unknown TERM ends with status 1" test "$status" -eq 1
}

# --- too small a terminal: a message naming the size, keys held back, then the screen again ------
case_terminal_too_small() {
  make_fixture game.sav
  cp game.sav original.sav
  start_editor
  tm resize-window -t ed -x 60 -y 20
  wait_for "80x24"
  check "size message names the current size" grep -qF "60x20" <<<"$(screen_text)"
  keys 1
  sleep 0.2
  tm resize-window -t ed -x 80 -y 25
  wait_for "4 Exit"
  check "menu redrawn after the resize" grep -qF "Questmoor Savestate Editor" <<<"$(screen_text)"
  # Had the 1 been kept for after the resize, this 4 would be typed at the load prompt.
  keys 4
  check "a key typed while too small was not acted on: the 4 after it is Exit" wait_for "EXIT=0"
  check "the file is untouched after the resizes" cmp -s game.sav original.sav
}

run_cases "$@"

#!/usr/bin/env bash
# Every failure the editor promises to survive, on the real binary, with the save-state file
# compared afterwards: full disk, read-only file, bad names, /dev/null, signals in every screen,
# piped keys running out, an unknown TERM, and a terminal too small.
source "$(dirname "$0")/terminal_helpers.sh"
cd "$work"

make_fixture game.sav
cp game.sav original.sav

# --- saving fails: the message in place of the confirmation, edits kept --------------------------
strength77="1/dev/full"$'\r'"3"$'\r'"${down}"$'\r'"77"$'\r'"${esc}${esc}"
run_keys "${strength77}2"
check "a full disk shows Disk full" grep -qF "              Disk full" out.txt
check "a full disk never claims the save" bash -c '! grep -qF "Save complete" out.txt'
# End on the sheet with its cursor on the last row, so the report lands below the sheet.
run_keys "${strength77}2x3"$'\r'"$(printf "${down}%.0s" $(seq 19))"
check "after a failed save the edit is still on the sheet" grep -qF "Strength    : 77" out.txt

run_keys "1/dev/null"$'\r'"2"
check "/dev/null does not pass for a save" bash -c '! grep -qF "Save complete" out.txt && grep -qF "Device I/O error" out.txt'

cp original.sav locked.sav
chmod 444 locked.sav
as_user=()
if [[ $(id -u) -eq 0 ]]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
run_keys "1locked.sav"$'\r'"3"$'\r'"${down}"$'\r'"5"$'\r'"${esc}${esc}2" "${as_user[@]}"
check "a read-only file loads and refuses the save" grep -qF "Permission denied" out.txt
check "the read-only file is unchanged" cmp -s locked.sav original.sav

# --- opening fails: the report, status 255, nothing created or changed --------------------------
mkdir -p folder
for case in "folder:Path/File access error" "nowhere/x.sav:Path not found" ":Bad file name or number"; do
  name=${case%%:*}
  text=${case#*:}
  run_keys "1$name"$'\r'
  check "opening '$name' reports $text and ends with 255" bash -c 'grep -qxF "$0" out.txt && test "$1" -eq 255' "$text" "$status"
done
check "a missing folder is not created" test ! -e nowhere
check "the folder given as the name is left as it was" test -z "$(ls -A folder)"

# --- piped keys run out: the report at once, in any screen, the file untouched -------------------
for case in ":empty input" "1:the load prompt" "1game.sav"$'\r'"3:the member list" \
            "1game.sav"$'\r'"3"$'\r'"${esc}[A"$'\r'"Bo:a half-typed name"; do
  keys=${case%%:*}
  where=${case#*:}
  start=$(date +%s%N)
  run_keys "$keys"
  elapsed=$((($(date +%s%N) - start) / 1000000))
  check "keys running out in $where: Input past end of file, 255, at once (${elapsed} ms)" \
    bash -c 'grep -q "^Input past end of file" out.txt && test "$0" -eq 255 && test "$1" -lt 1000' "$status" "$elapsed"
  check "keys running out in $where leave the file untouched" cmp -s game.sav original.sav
done

# --- signals in every screen: terminal restored, status 128+n, the file untouched ----------------
# reach SCREEN: the keys from the main menu to that screen, with an unsaved edit where one fits.
reach() {
  case $1 in
    menu) ;;
    prompt) keys 1 && wait_for "Load what" ;;
    list) keys 1 && wait_for "Load what" && keys game.sav Enter && wait_for "4 Exit" && keys 3 && wait_for " 12" ;;
    sheet) reach list && keys Enter && wait_for "Item Slot 8" && keys Down Enter && wait_for "Limit" &&
      keys 7 Enter && wait_for "Strength    : 7" ;;
    editor) reach sheet && keys Up Up Enter && wait_for "New name" ;;
    picker) reach sheet && keys Down Down Down Down Down Down Down Down Down Down Down Enter && wait_for "Poison Needle" ;;
  esac
}
pane() { tm display-message -p -t ed "$1"; }
for screen in menu prompt list sheet editor picker; do
  for signal in TERM HUP INT QUIT; do
    start_editor
    reach "$screen"
    kill -"$signal" "$(editor_pid)"
    status=$((128 + $(kill -l "$signal")))
    wait_for "EXIT=$status" >/dev/null 2>&1 || true
    check "SIG$signal in the $screen: status $status, main screen and cursor back, file untouched" \
      bash -c 'grep -qF "EXIT=$0" <<<"$1" && test "$2" = 0 && test "$3" = 1 && cmp -s game.sav original.sav' \
      "$status" "$(screen_text)" "$(pane '#{alternate_on}')" "$(pane '#{cursor_flag}')"
  done
done

# --- an unknown TERM: one clear line naming it, status 1 -----------------------------------------
set +e
message=$(TERM=no-such-terminal script -qec "'$binary'" /dev/null 2>&1)
status=$?
set -e
check "unknown TERM names the TERM value" grep -qF "no-such-terminal" <<<"$message"
check "unknown TERM ends with status 1" test "$status" -eq 1

# --- too small a terminal: a message naming 80x25, keys held back, then the screen again ---------
start_editor
tm resize-window -t ed -x 60 -y 20
wait_for "80x25"
check "size message names the current size" grep -qF "60x20" <<<"$(screen_text)"
keys 1
sleep 0.2
tm resize-window -t ed -x 80 -y 25
wait_for "4 Exit"
check "menu redrawn after the resize" grep -qF "Questmoor Savestate Editor" <<<"$(screen_text)"
check "a key typed while too small was not acted on" bash -c '! grep -qF "Load what" <<<"$0"' "$(screen_text)"
keys 4
wait_for "EXIT=0"
check "the file is untouched after the resizes" cmp -s game.sav original.sav

finish

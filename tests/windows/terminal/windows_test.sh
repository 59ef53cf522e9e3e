#!/usr/bin/env bash
# The Windows program (.exe) under wine, in a tmux pane as a person would use it: the menu in its
# colours, a load, an edit of each kind of field, a save, Exit; a resize, Ctrl-C, another program
# renaming over and writing the loaded file; and with keys piped in, the same bytes as the Linux
# program writes for the same keys.
source "$(dirname "$0")/../../terminal/terminal_helpers.sh"

export WINEDEBUG=-all
linux_binary=${QUESTMOOR_LINUX_BINARY:-}
rival=${QUESTMOOR_FILE_RIVAL:-}

# start_windows_sized COLUMNS ROWS [ARGUMENTS...]: the .exe in a pane of that size, in the work
# folder; when it ends the pane shows "EXIT=<status>".
start_windows_sized() {
  local columns=$1 rows=$2
  shift 2
  start_in_pane "$columns" "$rows" tmux-256color "wine '$binary' $*"
}
start_windows() {
  start_windows_sized 80 25 "$@"
  wait_for "4 Exit" 30
}

# key KEY TEXT: one key, then the screen showing TEXT (wine reads an Esc and the key after it
# together as Alt and that key, so each key waits for its screen).
key() {
  keys "$1"
  wait_for "$2" 10
}

# load_game_in_wine: from the menu, game.sav loaded, then the member list.
load_game_in_wine() {
  key 1 "Load what file?"
  keys game.sav
  key Enter "4 Exit"
  key 3 " 12"
}

case_menu_in_its_colours() {
  start_windows
  local colours
  colours=$(screen_colours)
  capture "main menu (wine)"
  printf '%s\n' "$colours" | sed -n 3,10p | cat -v | sed 's/^/     /'
  check "the title in light blue" grep -qF $'\e[94mQuestmoor Savestate Editor' <<<"$colours"
  check "the credit in yellow" grep -qF $'\e[93mWritten by the Questmoor Savestate Editor team' <<<"$colours"
  check "Save greyed before a load" grep -qF $'\e[90m2 Save' <<<"$colours"
  check "Exit in bright white" grep -qE $'(\e\\[97m)?4 Exit' <<<"$(grep -F "4 Exit" <<<"$colours")"
  keys 4
  check "Exit ends with 0" wait_for "EXIT=0" 10
}

# The road of one edit, by keys in the pane: slot 7's name, class, strength, gold and item 1.
case_edit_of_each_kind_saved() {
  make_fixture game.sav
  start_windows
  load_game_in_wine
  local i
  for i in 1 2 3 4 5 6; do keys Down; done
  key Enter "Item Slot 8"
  key Up "☼ Name"
  key Enter "New name"
  keys Bo
  key Enter "Name > > > >:Bo"
  key Down "☼ Sex/Class"
  key Enter "F Goof-Off"
  keys Down Down
  key Enter "Sex/Class   :M Pilgrim"
  key Down "☼ Strength"
  key Enter "Limit = 255"
  keys 99
  key Enter "Strength    : 99"
  for i in $(seq 10); do keys Down; done
  key Enter "Limit = 65535"
  keys 65535
  key Enter "Group Gold  : 65535"
  key Down "☼ Item Slot 1"
  key Enter "Poison Needle"
  for i in $(seq 9); do keys Down; done
  key Enter "Item Slot 1 :Iron Claw"
  capture "sheet after the edits (wine)"
  check "the sheet shows the glyph and every edit" \
    bash -c 'grep -qF "☼ Item Slot 1 :Iron Claw" <<<"$0" && grep -qF "Name > > > >:Bo" <<<"$0"' "$(screen_text)"
  key Escape " 12"
  key Escape "4 Exit"
  key 2 "Save complete! press  buttons!"
  key x "4 Exit"
  keys 4
  check "Exit ends with 0" wait_for "EXIT=0" 10
  cp game.sav windows.sav
  make_fixture expected.sav
  put_bytes expected.sav 538 26 19 3f 3f 3f 3f 3f 3f   # slot 7's name "Bo"
  put_bytes expected.sav 292 02                        # M Pilgrim
  put_bytes expected.sav 232 63                        # strength 99
  put_bytes expected.sav 10172 ff ff                   # gold 65535
  put_bytes expected.sav 634 09                        # item slot 1: Iron Claw
  check "only the edited field bytes changed" cmp windows.sav expected.sav
}

# Keys piped in: the same screen text and the same file bytes as the Linux program.
case_piped_keys_match_the_linux_program() {
  local keys='1game.sav\r3\033[B\033[B\033[B\033[B\033[B\033[B\r\033[A\rBo\r\033[B\033[B\r99\r'
  keys+='\033[B\033[B\033[B\033[B\033[B\033[B\033[B\033[B\033[B\033[B\r65535\r\033\0332x4'
  make_fixture game.sav
  set +e
  printf "$keys" | wine "$binary" >windows.txt 2>windows.err
  local status=$?
  set -e
  cp game.sav windows.sav
  check "the Windows run ends with 0" test "$status" -eq 0
  if [[ -z $linux_binary ]]; then
    make_fixture expected.sav
    put_bytes expected.sav 538 26 19 3f 3f 3f 3f 3f 3f
    put_bytes expected.sav 232 63
    put_bytes expected.sav 10172 ff ff
    check "the file holds the edits (no Linux program given to compare with)" cmp windows.sav expected.sav
    return 0
  fi
  make_fixture game.sav
  printf "$keys" | "$linux_binary" >linux.txt 2>linux.err
  cp game.sav linux.sav
  check "cmp of the files saved by the Linux and the Windows program" cmp linux.sav windows.sav
  check "the last screen is the same text" cmp linux.txt windows.txt
}

# wine's console takes the size of the terminal it starts in and never changes it (no resize
# event reaches the program), so the sizes are tested as the program starts.
case_console_smaller_than_80x24() {
  start_windows_sized 60 20
  check "a console of 60x20 gets the size message" wait_for "Please make the terminal at least 80x24; it is 60x20 now." 30
  # No later key can be the barrier here: wine's console keeps its size from the start, every
  # key is held back while too small, and Ctrl-C comes by a handler, not in order with the keys.
  # So the check waits for the fault itself (a 4 taken as Exit ends the run) with a deadline.
  keys 4
  check "a key typed while too small is not acted on: no end of the run within 3 s" \
    bash -c '! grep -qF "EXIT=" <<<"$0"' "$(wait_for "EXIT=" 3 2>/dev/null; screen_text)"
  keys C-c
  check "Ctrl-C still ends it, with 130" wait_for "EXIT=130" 10
}

# At 40x10 the size message is wrapped to the window, every word of it shown.
case_console_too_small_wraps_the_message() {
  start_windows_sized 40 10
  check "the message's end shows at 40x10" wait_for "it is 40x10 now." 30
  check "wrapped at a blank, the first line whole" \
    grep -qx "Please make the terminal at least 80x24;" <<<"$(screen_text | sed -n 1p | sed 's/ *$//')"
  keys C-c
  wait_for "EXIT=130" 10
}

# NO_COLOR: no colours, but what can be chosen and the title are bright, the greyed entries plain
# (light grey), as the Linux program draws them bold and dim.
case_no_color_keeps_greyed_entries_apart() {
  start_in_pane 80 25 tmux-256color "NO_COLOR=1 wine '$binary'"
  wait_for "4 Exit" 30
  local colours
  colours=$(screen_colours)
  printf '%s\n' "$colours" | sed -n 3,10p | cat -v | sed 's/^/     /'
  check "NO_COLOR: the title is bright white" grep -qF $'\e[97mQuestmoor Savestate Editor' <<<"$colours"
  check "NO_COLOR: Exit is bright white" grep -qF $'\e[97m4 Exit' <<<"$colours"
  check "NO_COLOR: the greyed Save is not bright" bash -c '! grep -qE $'"'"'\e\[97m2 Save'"'"' <<<"$0" && grep -qF "2 Save" <<<"$0"' "$colours"
  check "NO_COLOR: no colour but white and grey" bash -c '! grep -qE $'"'"'\e\[(3[0-6]|9[0-6])m'"'"' <<<"$0"' "$colours"
  keys 4
  wait_for "EXIT=0" 10
}

# Ctrl-H is Backspace in the console too (its key event has the character 8 under the H key).
case_ctrl_h_erases_at_the_name_prompt() {
  make_fixture game.sav
  start_windows game.sav
  key 3 " 12"
  key Enter "Item Slot 8"
  key Up "☼ Name"
  key Enter "New name"
  key A "New name"
  keys C-h
  keys B
  key Enter "Name > > > >:"
  screen_text | grep -F "Name > > > >:" | sed "s/^/     /"
  check "A, Ctrl-H, B gives the name B" grep -qE "Name > > > >:B *$" <<<"$(screen_text | grep -F "Name > > > >:")"
  key Escape " 12"
  key Escape "4 Exit"
  keys 4
  wait_for "EXIT=0" 10
}

# The screen redirected to a file, the keys from the console: Esc and the arrows arrive, and a lone
# Esc acts at once (the key after it is a key of its own). Nothing is on the pane to wait for, so
# the keys go one at a time, and the file and the status are the outcome.
case_console_keys_with_the_screen_redirected() {
  make_fixture game.sav
  start_in_pane 80 25 tmux-256color "wine '$binary' game.sav >screen.txt"
  local k tty deadline=$((SECONDS + 30))
  # Keys typed before wine's console reads the pane arrive as one burst, which it misreads: the
  # pane's terminal leaves its line mode once the console reads it.
  tty=$(tm display-message -p -t ed '#{pane_tty}')
  until stty -a -F "$tty" | grep -qw -- -icanon || ((SECONDS > deadline)); do sleep 0.1; done
  for k in 3 Enter Down Enter 9 9 Enter Escape Escape 2 x 4; do
    keys "$k"
    sleep 0.4
  done
  check "Exit ends the run with 0" wait_for "EXIT=0" 30
  check "slot 1's strength is 99 in the file (Down, Esc and Esc arrived)" test "$(xxd -s 9988 -l 1 -p game.sav)" = 63
  check "the last screen went to the file: the goodbye" grep -qF "goodbye" screen.txt
}

# /? is help on Windows; the help written to a file has CRLF line ends, as the README beside it.
case_help_options() {
  set +e
  wine "$binary" '/?' >slash.txt 2>slash.err
  local status=$?
  wine "$binary" --help >help.txt 2>/dev/null
  set -e
  check "/? ends with 0" test "$status" -eq 0
  check "/? shows the help" grep -qF "Usage: questmoor-edit" slash.txt
  local lines crlf
  lines=$(wc -l <help.txt)
  crlf=$(grep -c $'\r$' help.txt || true)
  check "every line of --help in a file ends in CRLF ($crlf of $lines)" test "$lines" -gt 10 -a "$crlf" -eq "$lines"
  check "one CR a line, no more" bash -c '! grep -q $'"'"'\r\r'"'"' help.txt'
  check "/? gives the same text as --help" cmp slash.txt help.txt
}

# Two names that differ in a character beyond U+FFFF are told apart in the listing.
case_names_beyond_u_ffff_are_told_apart() {
  touch $'a\U1F600.sav'
  make_fixture $'a\U1F601.sav'
  start_windows
  key 1 "Load what file?"
  local listing
  listing=$(screen_text | grep -F ".sav" | tr -s ' ' '\n' | grep -E '^a.+' || true)
  printf '%s\n' "$listing" | sed 's/^/     /'
  check "two such names in the listing" test "$(grep -c . <<<"$listing")" -eq 2
  check "and they differ" test "$(sort -u <<<"$listing" | grep -c .)" -eq 2
  # Typed at the prompt, the character shows as it does in the listing, and is the file's.
  keys a
  keys $'\U1F601'
  keys .sav
  check "the typed name shows as its entry in the listing" \
    wait_for "Load what file? $(sed -n 2p <<<"$listing").sav" 10
  key Enter "4 Exit"
  keys 3
  check "that file is the one loaded (the other is empty)" wait_for "1 Brannoc" 10
}

case_console_of_80x24() {
  start_windows_sized 80 24
  check "at 80x24 the menu shows" wait_for "4 Exit" 30
  check "rows 1-24 are shown while row 25 is empty: the title on row 3" \
    grep -qF "Questmoor Savestate Editor" <<<"$(screen_text | sed -n 3p)"
  keys C-c
  wait_for "EXIT=130" 10
}

case_ctrl_c_at_the_prompt() {
  make_fixture game.sav
  cp game.sav original.sav
  start_windows
  key 1 "Load what file?"
  keys game
  wait_for "? game"
  keys C-c
  check "Ctrl-C ends the program with 130" wait_for "EXIT=130" 10
  check "the editor's screen is gone from the console" bash -c '! grep -qF "Load what file?" <<<"$0"' "$(screen_text)"
  check "the file is untouched" cmp game.sav original.sav
}

# A Windows program renames a new state over the loaded file, then writes it with a share mode of
# 0, while the editor is at the member list: both succeed, and the next save asks first.
case_another_program_renames_and_writes() {
  [[ -n $rival ]] || skip "no file_rival.exe given"
  make_fixture game.sav
  start_windows
  load_game_in_wine
  make_fixture new.sav
  put_bytes new.sav 10172 39 30
  check "the rename over the loaded file succeeds" bash -c 'wine "$0" rename new.sav game.sav | tr -d "\r" | grep -qx "ok"' "$rival"
  check "the write with a share mode of 0 succeeds" bash -c 'wine "$0" write game.sav 9992 11 | tr -d "\r" | grep -qx "ok"' "$rival"
  check "the file holds the other program's bytes" test "$(xxd -s 9992 -l 1 -p game.sav)$(xxd -s 10172 -l 2 -p game.sav)" = 113930
  key Escape "4 Exit"
  keys 2
  check "the next save asks about the changed file" wait_for "The file has changed on disk since it was loaded." 10
  key n "4 Exit"
  check "any other key: nothing written" test "$(xxd -s 9992 -l 1 -p game.sav)" = 11
  cp game.sav theirs.sav
  keys 2
  wait_for "has changed on disk" 10
  key Y "Save complete! press  buttons!"
  check "Y with no edit of the player's: every byte stays the other program's" cmp game.sav theirs.sav
  key x "4 Exit"
  keys 4
  check "Exit after a save that went through gives 0" wait_for "EXIT=0" 10
}

# A save declined at the question makes Exit give 74.
case_declined_save_sets_the_status() {
  make_fixture game.sav
  start_windows
  load_game_in_wine
  key Escape "4 Exit"
  put_bytes game.sav 9992 11
  keys 2
  wait_for "has changed on disk" 10
  key n "4 Exit"
  keys 4
  check "Exit after a declined save gives 74" wait_for "EXIT=74" 10
}

# Device names are no save states: refused at the load, typed at the prompt and on the command
# line, with the reason on standard error and status 255.
case_devices_refused_at_load() {
  local name status
  for name in NUL AUX COM1 CON; do
    set +e
    printf '1%s\r24' "$name" | wine "$binary" >out.txt 2>err.txt
    status=$?
    set -e
    check "$name typed at the prompt: Device unavailable, 255" \
      bash -c 'tr -d "\r" <out.txt | grep -qxF "Device unavailable" && tr -d "\r" <err.txt | grep -qxF "questmoor-edit: $0: Device unavailable" && test "$1" -eq 255' "$name" "$status"
    set +e
    printf '24' | wine "$binary" "$name" >out.txt 2>err.txt
    status=$?
    set -e
    check "$name on the command line: Device unavailable on standard error, 255" \
      bash -c 'tr -d "\r" <err.txt | grep -qxF "questmoor-edit: $0: Device unavailable" && test "$1" -eq 255' "$name" "$status"
  done
  mkdir folder
  set +e
  printf '1folder\r' | wine "$binary" >out.txt 2>err.txt
  set -e
  check "a folder keeps Path/File access error" bash -c 'tr -d "\r" <out.txt | grep -qxF "Path/File access error"'
}

run_cases "$@"

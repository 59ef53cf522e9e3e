#!/usr/bin/env bash
# The real binary in a real terminal (tmux): colours, glyph, keys, Esc, Ctrl-Z, the 80x24 window
# and the screen left in the shell at exit.
source "$(dirname "$0")/terminal_helpers.sh"

# Colours as the terminal shows them: light blue title, yellow credit, grey for what is unavailable.
case_menu_colours() {
  start_editor
  local colours
  colours=$(screen_colours)
  check "title in light blue" grep -qF $'\e[94mQuestmoor Savestate Editor' <<<"$colours"
  check "credit line in yellow" grep -qF $'\e[93mWritten by' <<<"$colours"
  check "Save greyed before a load" grep -qF $'\e[90m2 Save' <<<"$colours"
}

# Load, the member list with its glyph, and the cursor moving with every key the lists take.
case_member_list_keys() {
  make_fixture game.sav
  start_editor
  load_game
  keys 3
  wait_for " 12"
  check "glyph marks slot 1" grep -qF "☼1 Brannoc" <<<"$(screen_text)"
  keys Down Down
  wait_for "☼3"
  check "Down moves the cursor to slot 3" grep -qF " 1 Brannoc" <<<"$(screen_text)"
  local key row
  for key in "End:12" "Home:1" "PageDown:12" "PageUp:1" "Right:1" "F5:1"; do
    keys "${key%%:*}"
    row=${key#*:}
    wait_for "☼$row" 2 >/dev/null || true
    check "${key%%:*} leaves the cursor on slot $row" grep -qE "☼$row( |\$)" <<<"$(screen_text)"
  done
}

# Keys as the terminal's own description spells them: F1 of the Linux console is Esc [ [ A, which
# is no common form; it must do nothing, not act as Esc and letters.
case_keys_of_the_terminals_description() {
  make_fixture game.sav
  start_in_pane 80 25 linux "'$binary'"
  wait_for "4 Exit"
  keys 1
  wait_for "Load what file?"
  tm send-keys -t ed -H 1b 5b 5b 41
  keys game.sav
  check "F1 of the Linux console types nothing into the answer" wait_for "Load what file? game.sav"
  keys Enter
  wait_for "4 Exit"
  keys 3
  wait_for " 12"
  tm send-keys -t ed -H 1b 5b 34 7e
  check "its End key (Esc [ 4 ~) goes to slot 12" wait_for "☼12"
}

# Esc answers at once: no one-second wait for an escape sequence.
case_escape_is_quick() {
  make_fixture game.sav
  start_editor
  load_game
  keys 3
  wait_for " 12"
  local start elapsed
  start=$(date +%s%N)
  keys Escape
  wait_for "4 Exit"
  elapsed=$((($(date +%s%N) - start) / 1000000))
  echo "     Esc to the main menu took ${elapsed} ms"
  # Only a hang fails here; how quickly is a budget of bench/run.
  check "Esc answers, no hang (${elapsed} ms)" test "$elapsed" -lt 3000
}

# The goodbye stays readable in the shell after the program ends, in its colours.
case_goodbye_left_in_shell() {
  start_editor
  keys 4
  wait_for "EXIT=0"
  local text colours
  text=$(screen_text)
  colours=$(screen_colours)
  check "goodbye left on the screen" grep -qxF "              goodbye" <<<"$text"
  check "credit line left on the screen" grep -qxF "        Written by the Questmoor Savestate Editor team" <<<"$text"
  check "goodbye in bright white on black" grep -qF $'\e[97m\e[40mgoodbye' <<<"$colours"
  check "credit in light blue on black" grep -qF $'\e[94m\e[40mWritten by' <<<"$colours"
}

# A light theme: the text left in the shell keeps the screens' black background, so bright white
# and yellow stay readable; with NO_COLOR it takes the terminal's own colours instead.
case_goodbye_on_a_white_terminal() {
  local colours
  start_editor
  tm set-option -t ed window-style 'fg=black,bg=white' >/dev/null
  keys 4
  wait_for "EXIT=0"
  colours=$(screen_colours)
  printf '%s\n' "$colours" | sed -n 11,12p | cat -v | sed 's/^/     /'
  check "on a white pane the goodbye is drawn on black" grep -qF $'\e[97m\e[40mgoodbye' <<<"$colours"
  start_editor NO_COLOR=1
  tm set-option -t ed window-style 'fg=black,bg=white' >/dev/null
  keys 4
  wait_for "EXIT=0"
  colours=$(screen_colours)
  check "with NO_COLOR the goodbye has no colour of its own" \
    bash -c 'grep -qxF "              goodbye" <<<"$0" && ! grep -qF $'"'"'\e['"'"' <<<"$(grep goodbye <<<"$0")"' "$colours"
}

# NO_COLOR: no colour is sent; the greyed entries are dim, the title bold, as on a terminal
# without colours.
case_no_colour() {
  start_editor NO_COLOR=1
  local colours
  colours=$(screen_colours)
  printf '%s\n' "$colours" | sed -n 3,10p | cat -v | sed 's/^/     /'
  check "NO_COLOR: no foreground colour is set" bash -c '! grep -qE $'"'"'\e\[(3[0-7]|9[0-7]|38;)'"'"' <<<"$0"' "$colours"
  check "NO_COLOR: the greyed Save is dim" grep -qE $'\e\\[(0;)?2m' <<<"$(grep -F "2 Save" <<<"$colours")"
  check "NO_COLOR: the title is bold" grep -qE $'\e\\[1m[^\e]*Questmoor Savestate Editor' <<<"$colours"
  keys 4
  check "and it ends normally" wait_for "EXIT=0"
}

# Ctrl-Z suspends; fg brings the menu back.
case_ctrl_z_and_fg() {
  start_in_pane 80 25 tmux-256color "PS1='shell> ' bash --norc -i"
  wait_for "shell>"
  keys "'$binary'" Enter
  wait_for "4 Exit"
  keys C-z
  wait_for "Stopped"
  keys "fg" Enter
  wait_for "4 Exit"
  check "fg redraws the menu" grep -qF "Questmoor Savestate Editor" <<<"$(screen_text)"
  keys 4
  wait_for "goodbye"
}

# wait_for_keyboard_mode WANTED: until the pane's terminal has that mode ("-icanon -echo": keys
# one by one, unechoed), or the deadline passes.
wait_for_keyboard_mode() {
  local wanted=$1 tty deadline=$((SECONDS + 5)) modes=""
  tty=$(tm display-message -p -t ed '#{pane_tty}')
  while ((SECONDS < deadline)); do
    modes=$(stty -F "$tty" -a | tr ' ' '\n' | grep -E '^-?(echo|icanon)$' | sort | tr '\n' ' ')
    [[ "$modes" == "$(tr ' ' '\n' <<<"$wanted" | sort | tr '\n' ' ')" ]] && return 0
    sleep 0.02
  done
  echo "  the keyboard's modes are '$modes', not '$wanted'" >&2
  return 1
}

# The screen redirected, the keyboard a terminal: after Ctrl-Z and fg the keys come one by one
# again, unechoed. The shell gave the terminal its cooked mode while the editor was stopped.
case_ctrl_z_and_fg_with_the_screen_redirected() {
  make_fixture game.sav
  start_in_pane 80 25 tmux-256color "PS1='shell> ' bash --norc -i"
  wait_for "shell>"
  keys "'$binary' game.sav > out.txt" Enter
  check "the editor takes the keyboard's modes" wait_for_keyboard_mode "-icanon -echo"
  keys C-z
  wait_for "Stopped"
  keys "fg" Enter
  # The shell names the job it continues once it has taken its own line editor's modes away.
  local deadline=$((SECONDS + 5))
  while (($(screen_text | grep -cF "game.sav > out.txt") < 2)) && ((SECONDS < deadline)); do sleep 0.02; done
  check "after fg the keys come one by one again, unechoed" wait_for_keyboard_mode "-icanon -echo"
  # 4 on the main menu ends the run at once: no Enter is needed, and none is echoed.
  keys 4
  keys "echo STATUS-\$((6 * 7))-\$?" Enter
  check "the keys act at once: the editor ends at 4, with 0" wait_for "STATUS-42-0"
  check "its last screen is the goodbye" grep -qF "goodbye" out.txt
  check "the 4 was not echoed" bash -c '! grep -q "^4" <<<"$0"' "$(screen_text)"
}

# Bytes that are not UTF-8 (a Latin-1 keyboard, an 8-bit Meta key) are one key each and hide
# none of the keys after them.
case_bytes_that_are_not_utf8() {
  make_fixture game.sav
  start_editor
  load_game
  keys 3
  wait_for " 12"
  tm send-keys -t ed -H e9
  keys Down
  check "the Down after a byte 0xE9 is acted on" wait_for "☼2"
  local i
  for i in $(seq 200); do tm send-keys -t ed -H e9 ff c3; done
  keys Down
  check "after 600 such bytes the next Down still counts" wait_for "☼3"
  keys Enter
  wait_for "Item Slot 8"
  keys Up Enter
  wait_for "New name"
  tm send-keys -t ed -H 41 e9 42
  keys Enter
  wait_for "Name > > > >:A?B"
  check "in a typed answer the byte is one '?'" grep -qF "Name > > > >:A?B" <<<"$(screen_text)"
  keys Escape Escape 4
  check "the run goes on to the goodbye" wait_for "EXIT=0"
}

# A paste far past what a prompt takes leaves the editor answering within a second.
case_huge_paste() {
  start_editor
  keys 1
  wait_for "Load what"
  head -c 1000000 /dev/zero | tr '\0' 'x' >paste.txt
  tm load-buffer -b big paste.txt
  local start elapsed
  start=$(date +%s%N)
  tm paste-buffer -b big -t ed
  keys C-h
  keys Enter
  wait_for "Bad file name" 30
  elapsed=$((($(date +%s%N) - start) / 1000000))
  echo "     a 1 MB paste, then Enter: answered in ${elapsed} ms"
  check "a cut name is refused as Bad file name" grep -qxF "Bad file name" <<<"$(screen_text)"
  check "the paste was taken, no hang (${elapsed} ms)" test "$elapsed" -lt 10000
  check "no file was created from a cut name" bash -c '! ls "$0" | grep -q xxxx' "$work"
}

# An 80x24 window: the same screens, seen through a 24-row view that follows row 25 when used.
case_window_of_24_rows() {
  make_fixture game.sav
  for i in $(seq 100); do : >"file$i.sav"; done
  start_editor_sized 80 24
  check "the menu is shown, not the size message" grep -qF "4 Exit" <<<"$(screen_text)"
  check "the title is on its row" bash -c 'sed -n 3p <<<"$0" | grep -qxF "              Questmoor Savestate Editor"' "$(screen_text)"
  capture menu
  keys 1
  wait_for "Load what file?"
  check "the prompt of a long listing is on the last of the 24 rows" bash -c 'tm() { tmux -S "$0" -f /dev/null "$@"; }; tm capture-pane -p -t ed | sed -n 24p | grep -qxF "Load what file?"' "$socket"
  keys game.sa
  check "the answer shows after it as it is typed" wait_for "Load what file? game.sa"
  keys BSpace BSpace BSpace BSpace BSpace BSpace BSpace
  capture listing
  keys game.sav Enter
  wait_for "4 Exit"
  keys 3
  wait_for " 12"
  keys Enter
  wait_for "Item Slot 8"
  check "the sheet starts on row 2" bash -c 'sed -n 2p <<<"$0" | grep -qF "Name > > > >:Brannoc"' "$(screen_text)"
  capture sheet
  keys Enter
  wait_for "F Goof-Off"
  capture "class picker"
  keys Enter
  wait_for "Item Slot 8"
  keys End Enter
  wait_for "Poison Needle"
  keys End
  wait_for "nothing"
  capture "item picker at End"
  keys Enter Escape Escape 4
  wait_for "EXIT=0"
  capture exit
  check "the goodbye is left on the screen" grep -qxF "              goodbye" <<<"$(screen_text)"
  tm resize-window -t ed -x 80 -y 23 >/dev/null 2>&1 || true
}

case_too_small_names_80x24() {
  start_editor_sized 80 23
  wait_for "80x24"
  check "below 80x24 the size message names 80x24" grep -qF "at least 80x24; it is 80x23 now." <<<"$(screen_text)"
}

# At 40x10 the size message is wrapped to the window, every word of it shown; keys typed meanwhile
# are dropped, and the screen comes back whole once the window is large enough.
case_too_small_wraps_at_40x10() {
  start_editor_sized 40 10
  check "the message's end shows at 40x10" wait_for "it is 40x10 now."
  check "wrapped at a blank, the first line whole" \
    grep -qx "Please make the terminal at least 80x24;" <<<"$(screen_text | sed -n 1p)"
  keys 1
  tm resize-window -t ed -x 41 -y 10
  # The 1 came before this resize: the editor has read it by the time it names the new size.
  check "the message follows the window" wait_for "it is 41x10 now."
  tm resize-window -t ed -x 80 -y 25
  check "the menu comes back" wait_for "4 Exit"
  keys 4
  check "the 1 typed while too small was dropped: the 4 after it is Exit" wait_for "EXIT=0"
}

# COLUMNS and LINES left in the environment from another window: the size the terminal reports
# wins, and a resize is still followed.
case_window_size_over_columns_and_lines() {
  start_in_pane 80 25 tmux-256color "COLUMNS=40 LINES=10 '$binary'"
  check "COLUMNS=40 LINES=10 in an 80x25 window: the menu is shown" wait_for "4 Exit"
  check "and no size message" bash -c '! grep -qF "Please make the terminal" <<<"$0"' "$(screen_text)"
  tm resize-window -t ed -x 80 -y 23
  check "a resize is followed: at 80x23 the message names that size" wait_for "it is 80x23 now."
  tm resize-window -t ed -x 80 -y 25
  check "and the menu comes back at 80x25" wait_for "4 Exit"
  keys 4
  check "Exit gives 0" wait_for "EXIT=0"
}

# LANG names a UTF-8 locale that is not installed: the characters are C.UTF-8's, and the cursor
# is the sun glyph, not the plain mark.
case_missing_utf8_locale_falls_back_to_c_utf8() {
  make_fixture game.sav
  locale -a 2>/dev/null | grep -qix "c.utf-\?8" || skip "no C.UTF-8 here"
  editor_arguments=game.sav
  start_editor LC_ALL= LC_CTYPE= LANG=xx_YY.UTF-8
  keys 3
  wait_for "Brannoc"
  check "with LANG=xx_YY.UTF-8 the cursor is the sun glyph" grep -qF "☼1 Brannoc" <<<"$(screen_text)"
  keys Escape 4
  wait_for "EXIT=0"
}

# Another program left the terminal non-blocking: the editor waits for keys, it does not end.
case_non_blocking_terminal_is_waited_on() {
  start_editor_as "perl -e 'use Fcntl; fcntl(STDIN, F_SETFL, fcntl(STDIN, F_GETFL, 0) | O_NONBLOCK) or die; exec @ARGV'"
  # Ended by a read that found no key yet, the editor would not show the help for this key.
  keys F1
  check "it waits and takes the next key: F1 shows the help" wait_for "Keys of the Questmoor Savestate Editor"
  keys x
  wait_gone "Keys of the Questmoor Savestate Editor"
  keys 4
  check "and the keys still count: Exit gives 0" wait_for "EXIT=0"
}

# What a terminal sends besides keys (a click in mouse mode, a title or colour report) is one
# ignored key: a 4 inside it never ends the run.
case_terminal_reports_are_not_keys() {
  make_fixture game.sav
  start_editor
  local report
  for report in "1b 5b 4d 20 34 21" "1b 5d 30 3b 34 07" "1b 50 34 1b 5c" "1b 5f 34 1b 5c" "1b 5e 34 1b 5c" \
                "1b 5b 3c 30 3b 34 3b 34 4d" "1b 5b 49" "1b 5b 4f"; do
    # shellcheck disable=SC2086
    tm send-keys -t ed -H $report
  done
  # A key after them with an effect to see: had a 4 inside a report been taken, the run would
  # have ended before it.
  keys F1
  check "after mouse reports and strings holding 4s the editor still runs" \
    wait_for "Keys of the Questmoor Savestate Editor"
  keys x
  wait_gone "Keys of the Questmoor Savestate Editor"
  keys 4
  check "the 4 typed after them ends it" wait_for "EXIT=0"
}

# Ctrl-S is a key like any other: it does not freeze the screen until Ctrl-Q.
case_ctrl_s_does_not_freeze() {
  start_editor
  keys C-s
  keys 1
  check "after Ctrl-S the prompt still shows" wait_for "Load what file?" 2
  keys Escape
}

# The window closed with SIGHUP ignored (nohup, a launcher): the reads fail, and the editor ends
# as SIGHUP would have ended it, the file untouched.
case_hang_up_without_the_signal() {
  make_fixture game.sav
  cp game.sav original.sav
  start_in_pane 80 25 tmux-256color "bash -c 'trap \"\" HUP; \"\$0\" game.sav; echo \$? >status.txt' '$binary'"
  wait_for "4 Exit"
  keys 3 Enter Down Enter
  wait_for "Limit"
  keys 7 Enter
  wait_for "Strength    : 7"
  tm kill-server
  local deadline=$((SECONDS + 5))
  while [[ ! -s status.txt ]] && ((SECONDS < deadline)); do sleep 0.05; done
  check "a hung-up terminal ends the editor with 129 ($(cat status.txt 2>/dev/null))" test "$(cat status.txt 2>/dev/null)" = 129
  check "the file is untouched" cmp -s game.sav original.sav
}

# F1 through the terminal's own key sequence, and u on a sheet, in a real terminal.
case_help_and_undo() {
  make_fixture game.sav
  start_editor_sized 80 24
  keys F1
  check "F1 at the menu shows the help at 80x24" wait_for "Keys of the Questmoor Savestate Editor"
  capture "help at 80x24"
  keys x
  check "any key brings the menu back" wait_for "4 Exit"
  load_game
  keys 3 Enter
  wait_for "Item Slot 8"
  capture "sheet before the edit"
  keys Down Enter
  wait_for "Limit"
  keys 99 Enter
  wait_for "Strength    : 99"
  capture "sheet after the edit"
  keys u
  check "u puts the strength back" wait_for "Strength    : 90"
  capture "sheet after u"
  check "the cursor is on the row that came back" grep -qF "☼ Strength    : 90" <<<"$(screen_text)"
  keys Escape Escape 4
  check "and the run ends normally" wait_for "EXIT=0"
}

run_cases "$@"

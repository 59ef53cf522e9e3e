#!/usr/bin/env bash
# Keys on the real binary: terminal reports split in time or longer than any buffer, a report
# during every wait for any key, a 0 byte before a key, and keys typed ahead of a failure or a
# question, at a terminal (tmux) and piped.
source "$(dirname "$0")/terminal_helpers.sh"


# hex TEXT: the bytes of TEXT as send-keys -H takes them.
hex() { printf '%s' "$1" | xxd -p -c 256 | sed 's/../& /g'; }
# send_bytes TEXT: TEXT written to the pane at once, as a terminal sends a report.
send_bytes() {
  # shellcheck disable=SC2046
  tm send-keys -t ed -H $(hex "$1")
}

# wait_until SECONDS COMMAND...: until COMMAND succeeds or the deadline passes.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  while ((SECONDS < deadline)); do
    "$@" && return 0
    sleep 0.02
  done
  screen_text | sed 's/^/  | /' >&2
  return 1
}
shows() { screen_text | grep -qF -- "$1"; }
menu_shown_alone() { shows "4 Exit" && ! shows "$1"; }

editor_gone() { [[ -z $(editor_pid) ]]; }
# bytes_read PID: what the process has read so far (at a wait for a key, only keys).
bytes_read() { awk '$1 == "rchar:" { print $2 }' "/proc/$1/io" 2>/dev/null || true; }
# taken_since PID BEFORE COUNT: the process read COUNT more bytes since BEFORE, or has ended.
taken_since() {
  local now
  now=$(bytes_read "$1")
  [[ -z $now ]] || ((now >= $2 + $3))
}

strength_byte() { xxd -s 9988 -l 1 -p "${1:-game.sav}"; }

# edit_strength: slot 1's strength set to 77 and back at the main menu; nothing saved yet.
edit_strength() {
  keys 3 Enter
  wait_for "Item Slot 8"
  keys Down Enter
  wait_for "Limit"
  keys 77 Enter
  wait_for "Strength    : 77"
  keys Escape Escape
  wait_for "4 Exit"
}

# --- reports cut by a slow link: the rest, however late, is no key -------------------------------
# split_report FIRST GAP REST: the editor with an unsaved edit gets FIRST, then REST GAP seconds
# later; a 3 after it must open the member list, with the edit unsaved and the run going on.
split_report() {
  make_fixture game.sav
  start_editor
  load_game
  edit_strength
  send_bytes "$1"
  sleep "$2"  # the link's delay between the two halves: the fault itself, not a wait for a result
  send_bytes "$3"
  keys 3
  check "$4: the 3 after it opens the member list" wait_for " 12"
  check "$4: the run goes on and nothing was saved" \
    bash -c '! grep -qF "EXIT=" <<<"$0" && test "$1" = 5a' "$(screen_text)" "$(strength_byte)"
}

case_device_attributes_split_in_time() {
  split_report $'\e[?6' 0.1 '4;1;2c' "ESC [ ? 6, then 4;1;2c 100 ms later"
}
case_colour_report_split_in_time() {
  split_report $'\e]11;rgb:' 0.06 $'2222/2222/2222\e\\' "ESC ] 11;rgb:, then the colour 60 ms later"
}
case_mouse_report_cut_after_its_introducer() {
  split_report $'\e[M' 0.1 ' 4!' "ESC [ M, then its three bytes 100 ms later"
}

case_mouse_report_split_after_its_esc() {
  split_report $'\e' 0.1 '[<0;42;4M' "ESC, then [<0;42;4M 100 ms later"
}

# --- a report's wait ends a second after its introducer; an Enter in a string means it was typed -
# name_bytes: slot 1's name as the file holds it.
name_bytes() { xxd -s 10076 -l 8 -p game.sav; }
paul=340b1f163f3f3f3f

# at_name_prompt: slot 1's sheet, its name being asked.
at_name_prompt() {
  make_fixture game.sav
  start_editor
  load_game
  keys 3 Enter
  wait_for "Item Slot 8"
  keys Up Enter
  wait_for "New name"
}

# saved_as_paul WHAT: the sheet shows Paul; saved, the file holds it and Exit gives 0.
saved_as_paul() {
  check "$1: the sheet shows Paul" wait_for "Name > > > >:Paul"
  keys Escape Escape
  wait_for "4 Exit"
  keys 2
  wait_for "Save complete! press  buttons!"
  check "$1: saved, the file holds Paul (got $(name_bytes))" test "$(name_bytes)" = "$paul"
  keys x 4
  check "$1: Exit gives 0" wait_for "EXIT=0"
}

# A slow link delivers Esc and the keys typed after it in one read, so they look like ESC P ...
case_escape_and_a_name_in_one_read() {
  at_name_prompt
  send_bytes $'\ePaul\r'
  saved_as_paul "Esc, Paul and Enter in one read"
}

# After ESC ] nothing more comes from a terminal: keys typed 0.55 s apart after its second count.
case_keys_typed_after_a_string_introducer() {
  at_name_prompt
  local pid before
  pid=$(editor_pid)
  before=$(bytes_read "$pid")
  send_bytes $'\e]'
  # The barrier: the editor has read the introducer, so its second runs from now.
  wait_until 5 taken_since "$pid" "$before" 2
  local key
  for key in x P a u l Enter; do
    sleep 0.55  # the typist's pace: the fault itself, not a wait for a result
    keys "$key"
  done
  saved_as_paul "ESC ], then x (within its second) and Paul and Enter 0.55 s apart"
}

# --- a key's sequence cut after its Esc: the rest is no key ---------------------------------------
case_end_cut_after_its_esc() {
  split_report $'\e' 0.1 '[4~' "ESC, then [4~ (End) 100 ms later"
}
case_insert_cut_after_its_esc() {
  split_report $'\e' 0.1 '[2~' "ESC, then [2~ (Insert) 100 ms later"
}

case_device_attributes_late_after_a_timed_out_introducer() {
  split_report $'\e[' 1.3 '?64;1;2c' "ESC [, then ?64;1;2c 1.3 s later"
}

# Esc and a name in one read over a slow link, the Enter long after: the name is typed.
case_escape_and_a_name_in_one_read_enter_later() {
  at_name_prompt
  send_bytes $'\ePaul'
  sleep 1.3  # past the report limit: the fault itself, not a wait for a result
  keys Enter
  saved_as_paul "Esc and Paul in one read, Enter 1.3 s later"
}

# A terminal left in the kitty keyboard protocol sends Esc as CSI 27 u: it leaves the sheet.
case_kitty_escape_leaves_the_sheet() {
  make_fixture game.sav
  start_editor
  load_game
  keys 3 Enter
  wait_for "Item Slot 8"
  send_bytes $'\e[27u'
  send_bytes $'\e[27u'
  check "two CSI 27 u leave the sheet and the list for the menu" wait_for "4 Exit"
}

# --- bracketed paste: a paste is text, typed only into an answer, up to its first line end -------
# paste TEXT: TEXT pasted into the pane as a terminal pastes it, marked if the program asked.
paste() {
  printf '%s' "$1" >paste.txt
  tm load-buffer -b paste paste.txt
  tm paste-buffer -p -r -b paste -t ed
}

case_paste_at_the_menu_is_no_key() {
  make_fixture game.sav
  start_editor
  load_game
  edit_strength
  paste $'x\r4\r'
  keys 3
  check "after a paste of x, Enter, 4, Enter at the menu, the 3 opens the member list" wait_for " 12"
  check "the paste was no key: the run goes on and nothing was saved" \
    bash -c '! grep -qF "EXIT=" <<<"$0" && test "$1" = 5a' "$(screen_text)" "$(strength_byte)"
}

case_paste_at_the_name_prompt_is_its_first_line() {
  at_name_prompt
  paste $'Paul\rMurdo\r'
  check "a paste of Paul and Murdo: the sheet shows Paul" wait_for "Name > > > >:Paul"
  keys Down
  check "and Murdo was no keys: no prompt again, the sheet as it is" \
    bash -c '! grep -qF "New name" <<<"$0" && ! grep -qF "Murdo" <<<"$0"' "$(screen_text)"
  keys Up
  saved_as_paul "a paste of Paul and Murdo on two lines"
}

# A paste's first line is refused (too long): the name is asked again, and the paste's second
# line is not taken as the second answer; what is typed then is (taken as Ann, the paste would
# leave Paul and Enter to the sheet, where they open the prompt again).
case_paste_answers_once() {
  at_name_prompt
  paste $'Wendelbrook\rAnn\r'
  keys Paul Enter
  saved_as_paul "a paste of a refused name and Ann, then Paul typed"
}

# The editor's own output: bracketed paste on while it has the screen, off at Ctrl-Z and at the
# end, on again after fg, with mouse reporting and the kitty keyboard protocol off again.
case_bracketed_paste_switched_with_the_screen() {
  make_fixture game.sav
  # The shell's line editor leaves the mode alone, so every switch in the output is the editor's.
  printf 'set enable-bracketed-paste off\n' >inputrc
  start_in_pane 80 25 tmux-256color "INPUTRC='$work/inputrc' PS1='shell> ' bash --norc -i"
  wait_for "shell>"
  tm pipe-pane -O -t ed "cat >'$work/output.bin'"
  keys "'$binary' game.sav" Enter
  wait_for "4 Exit"
  keys C-z
  wait_for "Stopped"
  keys "printf '\\033[?1000h'" Enter
  check "while stopped, the shell switched the mouse on" wait_until 5 mouse_flag_is 1
  keys fg Enter
  wait_for "4 Exit"
  check "after fg the editor switched the mouse off again" wait_until 5 mouse_flag_is 0
  paste $'4\r'
  keys 3
  check "after fg a paste of 4 and Enter is still no key: 3 opens the member list" wait_for " 12"
  keys Escape
  wait_for "4 Exit"
  keys 4
  wait_for "goodbye"
  tm pipe-pane -t ed
  local switches
  switches=$(grep -aoE $'\e\\[\\?2004[hl]|Stopped|goodbye' output.bin | tr -d '\033' | tr '\n' ' ')
  check "paste marking on at start, off at Ctrl-Z, on after fg, off at the end (got: $switches)" \
    test "$switches" = "[?2004h [?2004l Stopped [?2004h [?2004l goodbye "
  check "the kitty keyboard protocol switched off at start and after fg" \
    test "$(grep -aoF $'\e[<u' output.bin | wc -l)" -eq 2
}

# --- mouse and focus reporting, left on by another program, are switched off ---------------------
mouse_flag() { tm display-message -p -t ed '#{mouse_any_flag}'; }
mouse_flag_is() { [[ $(mouse_flag) == "$1" ]]; }

case_mouse_reporting_switched_off_at_start() {
  make_fixture game.sav
  mkfifo go
  # The pane's shell switches mouse tracking (SGR form) and focus reports on, as a program that
  # was killed leaves them, and starts the editor once told.
  cat >left_on.sh <<EOF
printf '\033[?1000h\033[?1002h\033[?1006h\033[?1004h'
read -r _ <go
exec '$binary' game.sav
EOF
  start_in_pane 80 25 tmux-256color "bash left_on.sh"
  check "before the editor, the pane reports the mouse" wait_until 5 mouse_flag_is 1
  echo >go
  wait_for "4 Exit"
  check "once the editor runs, it reports no mouse (flag $(mouse_flag))" mouse_flag_is 0
  edit_strength
  send_bytes $'\e[<0;42;4M'
  keys 3
  check "a click sent then is no key: the 3 after it opens the member list" wait_for " 12"
  check "the run goes on and nothing was saved" \
    bash -c '! grep -qF "EXIT=" <<<"$0" && test "$1" = 5a' "$(screen_text)" "$(strength_byte)"
}

# --- a title string of 4200 4s, past every buffer ------------------------------------------------
long_title=$'\e]0;'$(head -c 4200 /dev/zero | tr '\0' 4)$'\a'

case_long_string_at_a_terminal() {
  make_fixture game.sav
  start_editor
  load_game
  edit_strength
  printf '%s' "$long_title" >title.txt
  tm load-buffer -b title title.txt
  tm paste-buffer -r -b title -t ed
  keys 3
  check "after an OSC of 4200 4s the 3 opens the member list" wait_for " 12"
  check "none of its 4s was Exit" bash -c '! grep -qF "EXIT=" <<<"$0"' "$(screen_text)"
}

case_long_string_piped() {
  make_fixture game.sav
  pipe_keys 1 game.sav Enter 3 Enter Down Enter 77 Enter Esc Esc "$long_title" 2 x 4
  check "piped, after an OSC of 4200 4s the 2 saves: strength 77, status 0 (got $status)" \
    bash -c 'test "$0" = 4d && test "$1" -eq 0' "$(strength_byte)" "$status"
}

# --- a 0 byte (Ctrl-@, Ctrl-Space) is one key that does nothing, and hides no key after it -------
case_zero_byte_before_a_key_piped() {
  make_fixture game.sav
  pipe_keys -a -- -a game.sav 3 Enter NUL Down Enter 42 Enter Esc Esc 2 x 4
  check "a 0 before Down: the Down counts, strength 42 is saved (status $status)" \
    bash -c 'test "$0" = 2a && test "$1" -eq 0' "$(strength_byte)" "$status"
  make_fixture game.sav
  pipe_keys -a -- -a game.sav 3 Enter NUL P Enter 42 Enter Esc Esc 2 x 4
  check "0 and P, the PC's Down as the README lists it, still move down" test "$(strength_byte)" = 2a
}

case_zero_byte_before_a_key_at_a_terminal() {
  make_fixture game.sav
  start_editor
  load_game
  keys 3
  wait_for " 12"
  tm send-keys -t ed -H 00
  keys Down
  check "Ctrl-@ and then Down: the cursor moves to slot 2" wait_for "☼2"
}

# --- keys typed ahead of a failure or a question -------------------------------------------------
case_typed_ahead_of_a_failed_save() {
  load_read_only_in_pane locked.sav
  keys 3 Enter Down Enter
  wait_for "Limit"
  keys 77 Enter Escape Escape
  wait_for "4 Exit"
  keys 2x4  # one burst, as fast typing sends it
  check "2x4 in one burst: Permission denied is on the screen" wait_for "Permission denied"
  keys q
  check "the q typed after it goes back to the menu" wait_until 5 menu_shown_alone "Permission denied"
  keys 3
  check "the x and 4 typed ahead were dropped: the 3 opens the member list" wait_for " 12"
  keys Escape 4
  check "Exit after the failed save ends with 74" wait_for "EXIT=74"
}

case_typed_ahead_of_the_changed_file_question() {
  make_fixture game.sav
  start_editor
  load_game
  edit_strength
  put_bytes game.sav 9992 11  # another program rewrites the file in place
  keys 2x4
  check "2x4 in one burst: the question is on the screen" wait_for "has changed on disk"
  keys y
  check "the y typed after it saves over the file" wait_for "Save complete! press  buttons!"
  check "the edit is in the file" test "$(strength_byte)" = 4d
  keys x 4
  check "and Exit ends with 0" wait_for "EXIT=0"
}

# --- a report during every wait for any key ends none of them ------------------------------------
focus_in=$'\e[I'
focus_out=$'\e[O'
colour_reply=$'\e]11;rgb:0000/0000/0000\e\\'
sgr_click=$'\e[<0;10;10M'

case_report_during_help() {
  make_fixture game.sav
  start_editor
  load_game
  keys F1
  wait_for "Keys of the Questmoor Savestate Editor"
  send_bytes "${focus_in}3"
  check "a focus report at F1 help: the 3 after it closes the help, not opens the list" \
    wait_until 5 menu_shown_alone "Keys of the Questmoor"
}

case_report_during_save_complete() {
  make_fixture game.sav
  start_editor
  load_game
  keys 2
  wait_for "Save complete! press  buttons!"
  send_bytes "${colour_reply}3"
  check "a colour reply at Save complete!: the 3 after it dismisses it, not opens the list" \
    wait_until 5 menu_shown_alone "Save complete!"
}

case_report_during_the_changed_file_question() {
  make_fixture game.sav
  start_editor
  load_game
  edit_strength
  put_bytes game.sav 9992 11
  keys 2
  wait_for "has changed on disk"
  send_bytes "${sgr_click}y"
  check "a mouse click at the question: the y after it answers it" wait_for "Save complete! press  buttons!"
  check "and the edit is saved over the file" test "$(strength_byte)" = 4d
}

case_report_during_hit_any_key() {
  # After the editor, the shell reads the next key typed, so a key the editor did not take shows.
  start_in_pane 80 25 tmux-256color \
    "bash -c '\"\$0\"; s=\$?; read -r -n 1 k; echo \"EXIT=\$s LEFT=\$k\"' '$binary'"
  wait_for "4 Exit"
  keys 1
  wait_for "Load what file?"
  keys nowhere/x.sav Enter
  wait_for "Hit any key to return to system"
  local pid before
  pid=$(editor_pid)
  before=$(bytes_read "$pid")
  send_bytes "$focus_out"
  # The barrier: the editor has read the report (or ended on it), so the q comes in a read of its own.
  wait_until 5 taken_since "$pid" "$before" "${#focus_out}"
  keys q
  wait_until 5 editor_gone
  keys Z
  wait_for "LEFT="
  local seen
  seen=$(screen_text | grep -o "EXIT=[0-9]* LEFT=.*")
  check "a focus report at Hit any key: the q after it ends the run, no key left ($seen)" \
    test "$seen" = "EXIT=255 LEFT=Z"
}

run_cases "$@"

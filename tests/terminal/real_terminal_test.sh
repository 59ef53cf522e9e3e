#!/usr/bin/env bash
# The real binary in a real terminal (tmux, 80x25): colours, glyph, Esc, resize, signals, Ctrl-Z
# and the screen left in the shell at exit.
source "$(dirname "$0")/terminal_helpers.sh"

make_fixture "$work/game.sav"
cp "$work/game.sav" "$work/original.sav"

# Colours as the terminal shows them: light blue title, yellow credit, grey for what is unavailable.
start_editor
colours=$(screen_colours)
check "title in light blue" grep -qF $'\e[94mQuestmoor Savestate Editor' <<<"$colours"
check "credit line in yellow" grep -qF $'\e[93mWritten by' <<<"$colours"
check "Save greyed before a load" grep -qF $'\e[90m2 Save' <<<"$colours"

# Load, the member list with its glyph, and the cursor moving.
keys 1
wait_for "Load what file?"
keys game.sav Enter
wait_for "4 Exit"
keys 3
wait_for " 12"
check "glyph marks slot 1" grep -qF "☼1 Erdrick" <<<"$(screen_text)"
keys Down Down
wait_for "☼3"
check "cursor moved to slot 3" grep -qF " 1 Erdrick" <<<"$(screen_text)"

# Esc answers at once: no one-second wait for an escape sequence.
start=$(date +%s%N)
keys Escape
wait_for "4 Exit"
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "     Esc to the main menu took ${elapsed} ms"
check "Esc answers within 300 ms" test "$elapsed" -lt 300

# Too small a terminal: a message naming 80x25, keys held back, then the menu again.
tm resize-window -t ed -x 60 -y 20
wait_for "80x25"
check "size message names the current size" grep -qF "60x20" <<<"$(screen_text)"
keys 3
sleep 0.2
tm resize-window -t ed -x 80 -y 25
wait_for "4 Exit"
check "menu redrawn after resize" grep -qF "1 Load" <<<"$(screen_text)"
check "key typed while too small was not acted on" bash -c '! grep -qF " 12" <<<"$0"' "$(screen_text)"

# SIGTERM in the member list: the terminal comes back and the file is untouched.
keys 3
wait_for " 12"
kill -TERM "$(editor_pid)"
wait_for "EXIT=143"
check "SIGTERM restores the terminal (main screen back)" bash -c '! grep -qF "12" <<<"$0"' "$(screen_text)"
check "SIGTERM leaves the file untouched" cmp -s "$work/game.sav" "$work/original.sav"

# SIGHUP and SIGINT end it the same way.
for signal in HUP INT QUIT; do
  start_editor
  kill -"$signal" "$(editor_pid)"
  status=$((128 + $(kill -l "$signal")))
  check "SIG$signal ends with status $status" wait_for "EXIT=$status"
done

# The goodbye stays readable in the shell after the program ends.
start_editor
keys 4
wait_for "EXIT=0"
text=$(screen_text)
check "goodbye left on the screen" grep -qxF "              goodbye" <<<"$text"
check "credit line left on the screen" grep -qxF "        Written by the Questmoor Savestate Editor team" <<<"$text"

# Ctrl-Z suspends; fg brings the menu back.
new_server
tm new-session -d -x 80 -y 25 -s ed "cd '$work' && env TERM=tmux-256color LANG=C.UTF-8 PS1='shell> ' bash --norc -i"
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

# An unknown TERM: one clear line naming it, status 1.
set +e
message=$(TERM=no-such-terminal script -qec "'$binary'" /dev/null 2>&1)
status=$?
set -e
check "unknown TERM names the TERM value" grep -qF "no-such-terminal" <<<"$message"
check "unknown TERM ends with status 1" test "$status" -eq 1

finish

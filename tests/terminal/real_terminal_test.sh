#!/usr/bin/env bash
# The real binary in a real terminal (tmux, 80x25): colours, glyph, Esc, Ctrl-Z and the screen
# left in the shell at exit.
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

finish

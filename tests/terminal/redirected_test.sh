#!/usr/bin/env bash
# The real binary with keys piped in and the screen written out: whole runs from key to disk.
source "$(dirname "$0")/terminal_helpers.sh"
cd "$work"

make_fixture game.sav
cp game.sav original.sav

# A script that loads, visits the member list and exits: the goodbye screen, 25 rows.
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

# The road of one edit: rename slot 7 (second block), a stat, an item and the gold; save.
keys="1game.sav"$'\r'"3"
keys+=$(printf "${down}%.0s" 1 2 3 4 5 6)$'\r'      # slot 7
keys+="${esc}[A"$'\r'"Bo"$'\r'                     # row 2: the name
keys+=$(printf "${down}%.0s" 1 2)$'\r'"99"$'\r'     # row 4: strength
keys+=$(printf "${down}%.0s" $(seq 10))$'\r'"65535"$'\r'   # row 14: gold
keys+="${down}"$'\r'$(printf "${down}%.0s" $(seq 9))$'\r'  # row 15: item slot 1 = code 9
keys+="${esc}${esc}2x4"
run_keys "$keys"
cp original.sav expected.sav
put_bytes expected.sav 538 26 19 3f 3f 3f 3f 3f 3f
put_bytes expected.sav 232 63
put_bytes expected.sav 10172 ff ff
put_bytes expected.sav 634 09   # slot 7's item slot 1
check "edit run ends with status 0" test "$status" -eq 0
check "only the edited field bytes changed" cmp expected.sav game.sav

# Arguments.
check "--help explains the keys" bash -c '"$0" --help | grep -qF "Up, Down"' "$binary"
set +e
"$binary" --frobnicate 2>err.txt
status=$?
set -e
check "an unknown argument ends with status 2" test "$status" -eq 2
check "an unknown argument is named" grep -qF -- "--frobnicate" err.txt

finish

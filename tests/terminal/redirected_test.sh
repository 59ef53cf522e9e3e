#!/usr/bin/env bash
# The real binary with keys piped in and the screen written out: whole runs from key to disk.
source "$(dirname "$0")/terminal_helpers.sh"
cd "$work"

make_fixture game.sav
cp game.sav original.sav
esc=$'\e'
down=$'\e[B'

# run_keys KEYS [COMMAND...]: the editor on the given keys; the screen goes to out.txt.
run_keys() {
  local keys=$1
  shift
  set +e
  printf '%s' "$keys" | "$@" "$binary" >out.txt 2>err.txt
  status=$?
  set -e
}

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

# Empty input: the report at once, status 255.
start=$(date +%s%N)
run_keys ""
elapsed=$((($(date +%s%N) - start) / 1000000))
check "empty input ends with status 255" test "$status" -eq 255
check "empty input reports Input past end of file" grep -qxF "Input past end of file" out.txt
check "empty input ends at once (${elapsed} ms)" test "$elapsed" -lt 1000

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

# A full disk: the message in place of the confirmation, and the edits kept.
strength77="1/dev/full"$'\r'"3"$'\r'"${down}"$'\r'"77"$'\r'"${esc}${esc}"
run_keys "${strength77}2"
check "a full disk shows Disk full" grep -qF "              Disk full" out.txt
# End on the sheet with its cursor on the last row, so the report lands below the sheet.
run_keys "${strength77}2x3"$'\r'"$(printf "${down}%.0s" $(seq 19))"
check "after a failed save the edit is still on the sheet" grep -qF "Strength    : 77" out.txt

# /dev/null swallows writes: the save must not claim success.
run_keys "1/dev/null"$'\r'"2"
check "/dev/null does not pass for a save" bash -c '! grep -qF "Save complete" out.txt && grep -qF "Device I/O error" out.txt'

# A read-only file, opened by a user without root's override.
cp original.sav locked.sav
chmod 444 locked.sav
chmod 755 "$work"
as_user=()
if [[ $(id -u) -eq 0 ]]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
run_keys "1locked.sav"$'\r'"3"$'\r'"${down}"$'\r'"5"$'\r'"${esc}${esc}2" "${as_user[@]}"
check "a read-only file loads and refuses the save" grep -qF "Permission denied" out.txt
check "the read-only file is unchanged" cmp -s locked.sav original.sav

# Open failures end with the report and status 255.
mkdir -p folder
for case in "folder:Path/File access error" "nowhere/x.sav:Path not found" ":Bad file name or number"; do
  name=${case%%:*}
  text=${case#*:}
  run_keys "1$name"$'\r'
  check "opening '$name' reports $text" grep -qxF "$text" out.txt
  check "opening '$name' ends with status 255" test "$status" -eq 255
done

# Arguments.
check "--help explains the keys" bash -c '"$0" --help | grep -qF "Up, Down"' "$binary"
set +e
"$binary" --frobnicate 2>err.txt
status=$?
set -e
check "an unknown argument ends with status 2" test "$status" -eq 2
check "an unknown argument is named" grep -qF -- "--frobnicate" err.txt

finish

#!/usr/bin/env bash
# scripts/run through a link in another folder: it builds where needed, passes its arguments on,
# and starts the editor in the caller's folder. Then the README's commands for this source tree,
# as written, from the root of the tree: every file they name is one a fresh clone holds (tracked
# by git), and the editor they start shows its menu (and the demo party) and ends with 0.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# The README's example writes /tmp/try.sav: the script runs with a fresh /tmp of its own where it
# can (with_own_tmp: the source tree bound back in where it lies under /tmp), so that it runs the
# line as written without touching the machine's /tmp; elsewhere it says why and runs the line
# with its /tmp in a scratch folder.
source "$source_dir/tests/terminal/terminal_helpers.sh"
with_own_tmp "$0" "$@"

work=$(mktemp -d /tmp/questmoor-run.XXXXXX)
trap 'for socket in "$work"/tmux.*.sock; do tmux -S "$socket" kill-server >/dev/null 2>&1 || true; done; rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/saves"
ln -s "$source_dir/scripts/run" "$work/bin/questmoor"
cd "$work/saves"
: >here.sav
"$work/bin/questmoor" --version | grep -qx "questmoor-edit [0-9.]*"
printf '14' | "$work/bin/questmoor" >out.txt 2>&1 || true
grep -qF "$work/saves" out.txt   # the listing of the caller's folder
grep -qF "here    .sav" out.txt
printf '4' | "$work/bin/questmoor" -- here.sav >/dev/null
echo "ok   scripts/run through a link, from another folder, with arguments"

# --- The README's commands for the source tree ------------------------------------------------

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# A tmux server of its own for each line: a new server on the socket of one that is still going
# away can exit at once ("server exited unexpectedly").
lines_run=0
tm() { tmux -S "$work/tmux.$lines_run.sock" -f /dev/null "$@"; }
screen() { tm capture-pane -p -t readme; }
# wait_for TEXT: until the pane shows TEXT (an extended regular expression), for up to two minutes
# (the first scripts/run of a fresh tree builds the editor).
wait_for() {
  local deadline=$((SECONDS + 120))
  while ((SECONDS < deadline)); do
    screen | grep -qE -- "$1" && return 0
    sleep 0.05
  done
  screen | sed 's/^/  | /'
  return 1
}

# The first sh block under "## From source", its commands without their comments.
readme_lines=$(awk '/^## From source/ { section = 1; next } section && /^```sh/ { block = 1; next }
                    block && /^```/ { exit } block { sub(/ +#.*$/, ""); print }' "$source_dir/README.md")
[[ -n $readme_lines ]] || fail "README.md has an sh block of commands under \"## From source\""
own_tmp=${QUESTMOOR_OWN_TMP:-}
[[ -n $own_tmp ]] || echo "     /tmp in the README's lines stands for $work/tmp"
if [[ -n $own_tmp ]]; then
  if tmp_is_own; then echo "ok   the lines' /tmp is the namespace's own"; else fail "the lines' /tmp is the machine's"; fi
fi
mkdir -p "$work/tmp"

# run_line LINE: the line in a pane at the root of the tree, the menu, then Exit; the pane shows
# EXIT=<status> at the end. A line that loads a copy of the demo save shows the demo party first.
run_line() {
  local line=$1
  printf 'cd %q\n%s\n' "$source_dir" "$line" >"$work/line.sh"
  tm kill-server >/dev/null 2>&1 || true
  lines_run=$((lines_run + 1))
  tm new-session -d -x 80 -y 25 -s readme "env TERM=tmux-256color LANG=C.UTF-8 bash '$work/line.sh'; echo EXIT=\$?; sleep 600"
  if ! wait_for "4 Exit|EXIT="; then fail "$1: no menu"; return; fi
  if [[ $1 == *demo.sav* ]]; then
    tm send-keys -t readme 3
    wait_for "☼1 [A-Za-z]" || fail "$1: the member list shows no demo party"
    tm send-keys -t readme Escape
    wait_for "1 Load" || true
  fi
  tm send-keys -t readme 4
  if wait_for "EXIT=[0-9]+"; then
    local status
    status=$(screen | sed -n 's/^EXIT=\([0-9]*\)$/\1/p')
    if [[ $status == 0 ]]; then echo "ok   $1: the menu, then Exit with 0"; else fail "$1: ended with $status"; fi
  else
    fail "$1: did not end at Exit"
  fi
}

while IFS= read -r line; do
  [[ -n $line ]] || continue
  # Every file of the tree the line names is in a fresh clone.
  set -f  # "[FILE]" is a word, not a pattern
  for word in $line; do
    [[ $word == */* && $word != /* && -d $source_dir/.git ]] || continue
    if git -C "$source_dir" ls-files --error-unmatch -- "$word" >/dev/null 2>&1; then
      echo "ok   $word is in a fresh clone"
    else
      fail "$line: $word is not in a fresh clone (not tracked by git)"
    fi
  done
  set +f
  # Without a /tmp of its own, the line's /tmp is the scratch folder's (only in the README's own
  # words: a path put in below is already the one to use).
  runnable=$line
  [[ -n $own_tmp ]] || runnable=${runnable//\/tmp\//$work\/tmp\/}
  case $line in
    scripts/test*) echo "     not run here: $line (it is the command that runs this test)" ;;
    *"[FILE]"*)
      run_line "${runnable//" [FILE]"/}"
      cp "$source_dir/examples/demo.sav" "$work/tmp/readme-file.sav"
      run_line "${runnable//"[FILE]"/$work/tmp/readme-file.sav}" ;;
    *) run_line "$runnable" ;;
  esac
  # A copy of the demo save that the line loaded and left alone is the demo save still.
  if [[ $line =~ cp\ examples/demo.sav\ (/tmp/[^ ]+) ]]; then
    copy=${BASH_REMATCH[1]}
    [[ -n $own_tmp ]] || copy=$work/tmp/${copy#/tmp/}
    if cmp -s "$source_dir/examples/demo.sav" "$copy"; then echo "ok   $copy is the demo save, unchanged"; else fail "$copy is not the demo save"; fi
  fi
done <<<"$readme_lines"
((failures == 0)) || { echo "$failures failed"; exit 1; }

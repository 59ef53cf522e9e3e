# Helpers for driving the real binary: in tmux (a private server, keys in, the screen out, waits
# with a deadline instead of fixed sleeps) and with piped keys. Sourced by the terminal tests.
set -euo pipefail

binary=$(realpath "${1:?usage: $0 path/to/questmoor-edit}")
work=$(mktemp -d /tmp/questmoor-terminal.XXXXXX)
chmod 755 "$work"
sessions=0
socket="$work/tmux.0.sock"
failures=0
passes=0

cleanup() {
  local s
  for s in "$work"/tmux.*.sock; do tmux -S "$s" kill-server >/dev/null 2>&1 || true; done
  rm -rf "$work"
}
trap cleanup EXIT

tm() { tmux -S "$socket" -f /dev/null "$@"; }

# new_server: a fresh tmux server on its own socket (a dying one may still hold the old socket).
new_server() {
  tm kill-server >/dev/null 2>&1 || true
  sessions=$((sessions + 1))
  socket="$work/tmux.$sessions.sock"
}

# start_editor [env assignments...]: the editor in an 80x25 pane, in the work folder; when it ends
# the pane shows "EXIT=<status>" and stays.
start_editor() {
  new_server
  tm new-session -d -x 80 -y 25 -s ed \
    "cd '$work' && env TERM=tmux-256color LANG=C.UTF-8 $* '$binary'; echo EXIT=\$?; sleep 600"
  tm set-option -t ed remain-on-exit on >/dev/null
  wait_for "4 Exit"
}

screen_text() { tm capture-pane -p -t ed; }
screen_colours() { tm capture-pane -p -e -t ed; }
keys() { tm send-keys -t ed "$@"; }
editor_pid() { pgrep -x questmoor-edit -P "$(tm display-message -p -t ed '#{pane_pid}')" || true; }

# wait_for TEXT [SECONDS]: until the screen shows TEXT (a fixed string) or the deadline passes.
wait_for() {
  local text=$1 deadline=$((SECONDS + ${2:-5}))
  while ((SECONDS < deadline)); do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.02
  done
  echo "  timed out waiting for: $text" >&2
  screen_text | sed 's/^/  | /' >&2
  return 1
}

check() {  # check NAME COMMAND...: one named assertion
  local name=$1
  shift
  if "$@"; then
    passes=$((passes + 1))
    echo "ok   $name"
  else
    failures=$((failures + 1))
    echo "FAIL $name"
  fi
}

finish() {
  echo "$passes passed, $failures failed"
  ((failures == 0))
}

# Keys as piped bytes, for run_keys.
esc=$'\e'
down=$'\e[B'

# run_keys KEYS [COMMAND...]: the editor on piped keys, in the current folder; its screen goes to
# out.txt, its errors to err.txt and its exit status to $status.
run_keys() {
  local keys=$1
  shift
  set +e
  printf '%s' "$keys" | "$@" "$binary" >out.txt 2>err.txt
  status=$?
  set -e
}

# put_bytes FILE OFFSET HEX...: writes bytes at an offset, leaving the rest of the file alone.
put_bytes() {
  local file=$1 offset=$2
  shift 2
  local hex
  hex=$(printf '\\x%s' "$@")
  printf "$hex" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}

# The fixture: 10174 bytes of a pattern, slot 1 "Erdrick", slot 7 "Mara", gold 1234.
make_fixture() {
  local file=$1
  head -c 10174 /dev/zero | tr '\0' '\132' >"$file"
  put_bytes "$file" 10076 29 1c 0e 1c 13 0d 15 3f
  put_bytes "$file" 538 31 0b 1c 0b 3f 3f 3f 3f
  put_bytes "$file" 232 28
  put_bytes "$file" 10172 d2 04
}

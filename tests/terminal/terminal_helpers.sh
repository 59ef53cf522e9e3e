# Helpers for driving the real binary: in tmux (a private server, keys in, the screen out, waits
# with a deadline instead of fixed sleeps) and with piped keys. Sourced by the terminal tests and
# the benchmark.
#
# A test script defines one function case_NAME per behaviour and ends with run_cases "$@":
#   SCRIPT --list               the names of its cases, one a line
#   SCRIPT --case NAME BINARY   runs that case on the binary, in a scratch folder of its own
# A case that cannot run here calls skip, which ctest reports as a skip (status 77), not a pass.
set -euo pipefail
# The folder of the test scripts, found before a case moves to its scratch folder.
script_dir=$(cd "$(dirname "$0")" && pwd)

# with_own_tmp SCRIPT ARGUMENTS...: the script again, in a private mount namespace whose /tmp is a
# fresh tmpfs of its own, so that a command that names /tmp/try.sav runs as written, and the
# machine's /tmp is neither written nor looked through: what else is mounted there (another test's
# FUSE file system, say) is not in it. Bound back in, each at its own path, is only what lies
# under the machine's /tmp and the script needs: the source tree, the current folder and each
# argument that is a path (a clone under /tmp, a download unpacked there). QUESTMOOR_OWN_TMP says
# so inside (and tmp_is_own checks it). Where no such namespace can be made it says why (the
# error) and returns, and the script goes on without one.
with_own_tmp() {
  [[ -n ${QUESTMOOR_OWN_TMP:-} ]] && return 0
  local tree kept path error
  tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  kept=$(for path in "$tree" "$PWD" "$@" ${TMPDIR:+"$TMPDIR"}; do
    path=$(realpath -e -- "$path" 2>/dev/null) || continue
    if [[ $path == /tmp/* ]]; then printf '%s\n' "$path"; fi
  done | LC_ALL=C sort -u |
    awk '{ for (i = 1; i <= n; i++) if (index($0, kept[i] "/") == 1) next; kept[++n] = $0; print }')
  # Built on /dev/shm, then moved onto /tmp: a path under the machine's /tmp can be bound in
  # only while /tmp is still the machine's. (--no-mtab: in a user namespace mount cannot note the
  # move in its table, and would fail a move that was made.)
  local mounts='set -e
    mount -t tmpfs -o mode=1777 tmpfs /dev/shm
    while IFS= read -r path; do
      [[ -n $path ]] || continue
      inside=/dev/shm${path#/tmp}
      if [[ -d $path ]]; then mkdir -p "$inside"; else mkdir -p "${inside%/*}" && : >"$inside"; fi
      mount --rbind "$path" "$inside"
    done <<<"$QUESTMOOR_TMP_KEPT"
    mount --no-mtab --move /dev/shm /tmp'
  # Root needs no user namespace; another user is root only inside one of its own.
  local unshare=(unshare --mount --propagation private)
  [[ $(id -u) -eq 0 ]] || unshare+=(--map-root-user)
  export QUESTMOOR_TMP_KEPT=$kept
  if ! error=$("${unshare[@]}" bash -c "$mounts" 2>&1); then
    echo "     no mount namespace here: $(tr '\n' ' ' <<<"$error")"
    unset QUESTMOOR_TMP_KEPT
    return 0
  fi
  export QUESTMOOR_OWN_TMP=1 QUESTMOOR_MACHINE_TMP
  QUESTMOOR_MACHINE_TMP=$(stat -c %d:%i /tmp)
  exec "${unshare[@]}" bash -c "$mounts"' && exec bash "$0" "$@"' "$@"
}

# tmp_is_own: /tmp here is not the machine's /tmp that with_own_tmp started from.
tmp_is_own() { [[ -n ${QUESTMOOR_MACHINE_TMP:-} && $(stat -c %d:%i /tmp) != "$QUESTMOOR_MACHINE_TMP" ]]; }

# helpers_init BINARY: the binary to drive, and a scratch folder removed at exit (with the tmux
# servers started in it, and a scratch disk mounted in it, whatever way the script ends).
helpers_init() {
  binary=$(realpath "${1:?path/to/questmoor-edit}")
  work=$(mktemp -d /tmp/questmoor-terminal.XXXXXX)
  chmod 755 "$work"
  sessions=0
  socket="$work/tmux.0.sock"
  failures=0
  passes=0
  captures=${QUESTMOOR_CAPTURES:-}
  trap cleanup EXIT
}

cleanup() {
  [[ -n ${QUESTMOOR_KEEP_WORK:-} ]] && return 0  # to look at a failed case's files
  local s m
  cd /
  for s in "$work"/tmux.*.sock; do tmux -S "$s" kill-server >/dev/null 2>&1 || true; done
  while read -r m; do umount -l "$m" 2>/dev/null || true; done < <(awk -v w="$work" 'index($2, w) == 1 { print $2 }' /proc/mounts | sort -r)
  rm -rf "$work"
}

run_cases() {
  case ${1:-} in
    --list) declare -F | awk '{ print $3 }' | sed -n 's/^case_//p' ;;
    --case)
      local name=${2:?case name}
      declare -F "case_$name" >/dev/null || { echo "no case $name" >&2; exit 2; }
      helpers_init "${3:?path/to/questmoor-edit}"
      cd "$work"
      "case_$name"
      finish
      ;;
    *) echo "usage: $0 --list | --case NAME BINARY" >&2; exit 2 ;;
  esac
}

tm() { tmux -S "$socket" -f /dev/null "$@"; }

# new_server: a fresh tmux server on its own socket (a dying one may still hold the old socket).
new_server() {
  tm kill-server >/dev/null 2>&1 || true
  sessions=$((sessions + 1))
  socket="$work/tmux.$sessions.sock"
}

# start_in_pane COLUMNS ROWS TERM COMMAND: a shell command line in the pane of a fresh tmux server,
# of that size, in the work folder, with that TERM and a UTF-8 locale; when it ends the pane shows
# "EXIT=<status>" and stays.
start_in_pane() {
  local columns=$1 rows=$2 term=$3 command=$4
  new_server
  tm new-session -d -x "$columns" -y "$rows" -s ed \
    "cd '$work' && env TERM=$term LANG=C.UTF-8 $command; echo EXIT=\$?; sleep 600"
  tm set-option -t ed remain-on-exit on >/dev/null
}

# start_editor [env assignments...]: the editor in an 80x25 pane, in the work folder.
start_editor() { start_editor_sized 80 25 "$@"; }

# start_editor_sized COLUMNS ROWS [env assignments...]: the same in a pane of that size; waits for
# the menu when the pane is large enough to show it.
start_editor_sized() {
  local columns=$1 rows=$2
  shift 2
  start_in_pane "$columns" "$rows" tmux-256color "$* '$binary' $editor_arguments"
  if ((columns >= 80 && rows >= 24)); then wait_for "4 Exit"; fi
}
editor_arguments=""

# start_editor_as "COMMAND...": the editor in an 80x25 pane, started through a command (setpriv,
# or a program that changes what the editor inherits and then runs it).
start_editor_as() {
  start_in_pane 80 25 tmux-256color "$1 '$binary'"
  wait_for "4 Exit"
}

# load_game: from the main menu, load game.sav and wait for the menu again.
load_game() {
  keys 1
  wait_for "Load what file?"
  keys game.sav Enter
  wait_for "4 Exit"
}

# capture TITLE: the screen as it is now, kept in captures.txt beside the test's output.
capture() {
  { echo "=== $1"; screen_text; } >>"${captures:-/dev/null}"
}

screen_text() { tm capture-pane -p -t ed; }
screen_colours() { tm capture-pane -p -e -t ed; }
keys() { tm send-keys -t ed "$@"; }
editor_pid() {
  local pane
  pane=$(tm display-message -p -t ed '#{pane_pid}')
  pgrep -x questmoor-edit -P "$pane" || pgrep -x questmoor-edit -s "$(ps -o sid= -p "$pane" | tr -d ' ')" || true
}

# wait_for TEXT [SECONDS]: until the screen shows TEXT (a fixed string) or the deadline passes.
# A TEXT that is on the screen already proves nothing about the key just sent: wait_gone first.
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

# wait_gone TEXT [SECONDS]: until the screen no longer shows TEXT. The barrier between a key that
# takes a text away and the key that must bring it anew: the editor draws a frame only when it
# waits for a key and skips the frames of keys typed ahead, so "x 2" sent together may never show
# the screen between them, and a wait for the text after them would find the old one.
#   keys x; wait_gone "Save complete"; keys 2; wait_for "Save complete"
wait_gone() {
  local text=$1 deadline=$((SECONDS + ${2:-5}))
  while ((SECONDS < deadline)); do
    screen_text | grep -qF -- "$text" || return 0
    sleep 0.02
  done
  echo "  timed out waiting for this to go: $text" >&2
  screen_text | sed 's/^/  | /' >&2
  return 1
}

# waiting_for_keys PID [SECONDS]: until the process sleeps in its wait for input (ppoll, or
# pselect in a portable build): it has started, set its signal handlers and the keyboard's modes.
# For runs with no screen to watch, before any key is sent: with keys on their way it may not
# have woken for them yet, so it is no barrier after keys.
waiting_for_keys() {
  local pid=$1 deadline=$((SECONDS + ${2:-5}))
  while ((SECONDS < deadline)); do
    grep -qE 'poll|select' "/proc/$pid/wchan" 2>/dev/null && return 0
    sleep 0.02
  done
  echo "  timed out waiting for process $pid to wait for keys" >&2
  return 1
}

# skip REASON: the case cannot run here; ctest shows it as skipped (SKIP_RETURN_CODE 77).
skip() {
  echo "skipped: $1"
  exit 77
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

# Keys as bytes, for a word of pipe_keys that holds several.
esc=$'\e'
down=$'\e[B'

# key_bytes KEY...: the bytes a terminal sends for keys by name (Enter, Esc, Up, Down, Left,
# Right, Home, End, PgUp, PgDn, BSpace, F1, and NUL for a zero byte, which no shell word can
# hold); any other word is typed as it is, bytes and all.
key_bytes() {
  local word
  for word in "$@"; do
    case $word in
      NUL) printf '\0' ;;
      Enter) printf '\r' ;;
      Esc) printf '\033' ;;
      Up) printf '\033[A' ;;
      Down) printf '\033[B' ;;
      Right) printf '\033[C' ;;
      Left) printf '\033[D' ;;
      Home) printf '\033[H' ;;
      End) printf '\033[F' ;;
      PgUp) printf '\033[5~' ;;
      PgDn) printf '\033[6~' ;;
      BSpace) printf '\177' ;;
      F1) printf '\033OP' ;;
      *) printf '%s' "$word" ;;
    esac
  done
}

# repeat N KEY: the key N times, as words for key_bytes.
repeat() { local i; for ((i = 0; i < $1; i++)); do printf '%s\n' "$2"; done; }

# pipe_keys [-a ARGUMENT]... [-t COMMAND] KEY...: the editor on those keys (by name or as bytes,
# see key_bytes), piped in, in the current folder; started with each ARGUMENT given by -a (then
# $editor_arguments), and through COMMAND with -t (a command line split at blanks: setpriv ...).
# Its screen goes to out.txt, its errors to err.txt and its exit status to $status.
#   pipe_keys 1 game.sav Enter 3 Enter Down Enter 99 Enter Esc Esc 2 x 4
#   pipe_keys -a -- -a -dash.sav 3 Esc Esc 4
#   pipe_keys -t "setpriv --reuid=65534 --regid=65534 --clear-groups" -a locked.sav 2 4
pipe_keys() {
  local arguments=() through=()
  while (($# > 0)); do
    case $1 in
      -a) arguments+=("$2"); shift 2 ;;
      -t) read -ra through <<<"$2"; shift 2 ;;
      *) break ;;
    esac
  done
  set +e
  # shellcheck disable=SC2086
  key_bytes "$@" | "${through[@]}" "$binary" "${arguments[@]}" $editor_arguments >out.txt 2>err.txt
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

# The fixture: 10174 bytes of a pattern, slot 1 "Brannoc", slot 7 "Mara", gold 1234.
make_fixture() {
  local file=$1
  head -c 10174 /dev/zero | tr '\0' '\132' >"$file"
  put_bytes "$file" 10076 26 1c 0b 18 18 19 0d 3f
  put_bytes "$file" 538 31 0b 1c 0b 3f 3f 3f 3f
  put_bytes "$file" 232 28
  put_bytes "$file" 10172 d2 04
}

# Root ignores file permissions: a read-only file is refused only to a user without root's
# rights, so the cases with one run the editor as nobody (as_user is empty for other users).
as_user=()
if [[ $(id -u) -eq 0 ]]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi

# make_read_only_fixture FILE: the fixture, owned by that user where it can be, and read-only.
make_read_only_fixture() {
  make_fixture "$1"
  chown 65534 "$1" 2>/dev/null || true
  chmod 444 "$1"
}

# load_read_only_in_pane FILE: the editor in a pane as that user, with a read-only fixture loaded.
load_read_only_in_pane() {
  make_read_only_fixture "$1"
  start_editor_as "${as_user[*]}"
  keys 1
  wait_for "Load what file?"
  keys "$1" Enter
  wait_for "4 Exit"
}

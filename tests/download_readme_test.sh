#!/usr/bin/env bash
# Every command a download's README shows (its lines indented by four spaces under STARTING IT and
# TROUBLESHOOTING), run as written, each in a fresh folder of that download's files with a save
# named game.sav beside them, as a player would: the editor shows its menu (and the demo party for
# a copy of the demo save) and ends at Exit with 0, a copy of the demo save is left as it was, the
# manual page is found.
#   tests/download_readme_test.sh linux-x86_64|linux-arm64 UNPACKED_FOLDER [EMULATOR]
#   tests/download_readme_test.sh windows UNPACKED_FOLDER     (under wine, through cmd /c)
#   tests/download_readme_test.sh deb|deb-static FOLDER_WITH_THE_PACKAGES [EMULATOR]
# The Linux and package commands run in a mount namespace with a fresh /tmp of its own (they name
# /tmp/try.sav; with_own_tmp); the package's install line is checked with apt's --simulate, and the
# package is then put in place with dpkg -x under an overlay of /usr, seen only inside the
# namespace. Where no namespace can be made, the test says why and runs the lines with their /tmp
# in a scratch folder of its own, and the package's program from where it is unpacked. An arm64
# program runs through EMULATOR (qemu-aarch64-static) where the kernel does not run it.
source "$(dirname "$0")/terminal/terminal_helpers.sh"

# --- The checksum line -----------------------------------------------------------------------------
#   tests/download_readme_test.sh checksum DOWNLOAD_FILE TEXT
# The checksum lines of TEXT (a download's README: its lines indented by four spaces under
# CHECKING THE DOWNLOAD; README.md: the sha256sum and shasum commands in backquotes), each run as
# written in a folder that holds only DOWNLOAD_FILE and the SHA256SUMS beside it, as a player with
# one download has: status 0 and "NAME: OK". The same line on a copy with one byte changed, and in
# a folder without the download, must fail. A certutil line (wine has no certutil that hashes) is
# not run: it must name the download, which SHA256SUMS lists.
checksum_lines() {  # checksum_lines TEXT: the checksum commands of a README, one a line
  if [[ $1 == *.md ]]; then
    grep -oE '`(sha256sum|shasum) [^`]*`' "$1" | tr -d '`' | sort -u
  else
    tr -d '\r' <"$1" | awk '/^[A-Z][A-Z ]+$/ { section = $0; next }
      section == "CHECKING THE DOWNLOAD" && /^    [^ ]/ { sub(/^    /, ""); print }'
  fi
}
check_checksum_lines() {  # check_checksum_lines DOWNLOAD_FILE TEXT
  local download_file=$1 text=$2 name lines line n=0
  name=$(basename "$download_file")
  helpers_init /bin/true
  lines=$(checksum_lines "$text")
  echo "     the checksum lines of $(basename "$text") for $name:"
  sed 's/^/       /' <<<"$lines"
  check "$(basename "$text") shows a checksum line" test -n "$lines"
  check "SHA256SUMS lists $name" grep -qE "^[0-9a-f]{64}  $name\$" "$(dirname "$download_file")/SHA256SUMS"
  while IFS= read -r line; do
    [[ -n $line ]] || continue
    n=$((n + 1))
    if [[ $line == certutil\ * ]]; then
      echo "     not run (wine's certutil does not hash): $line"
      check "$line: names $name" test "$(awk '{ print $3 }' <<<"$line")" = "$name"
      continue
    fi
    local alone="$work/alone $n" damaged="$work/damaged $n" none="$work/none $n"
    mkdir -p "$alone" "$damaged" "$none"
    cp "$download_file" "$(dirname "$download_file")/SHA256SUMS" "$alone/"
    cp "$alone/SHA256SUMS" "$none/"
    cp "$alone/$name" "$alone/SHA256SUMS" "$damaged/"
    printf '\xff' | dd of="$damaged/$name" bs=1 seek=100 conv=notrunc status=none
    local status=0
    (cd "$alone" && bash -c "$line") >"$work/out $n" 2>&1 || status=$?
    sed 's/^/     | /' "$work/out $n"
    check "$line: ends with 0 beside $name alone" test "$status" = 0
    check "$line: says \"$name: OK\" and nothing else" test "$(cat "$work/out $n")" = "$name: OK"
    check "$line: fails on a damaged $name" bash -c 'cd "$1" && ! bash -c "$0" >out 2>&1 && grep -qF "$2: FAILED" out' \
      "$line" "$damaged" "$name"
    check "$line: fails with no download beside SHA256SUMS" bash -c 'cd "$1" && ! bash -c "$0" >/dev/null 2>&1' "$line" "$none"
  done <<<"$lines"
  finish
}
if [[ ${1:-} == checksum ]]; then
  check_checksum_lines "$(realpath "${2:?usage: $0 checksum DOWNLOAD_FILE TEXT}")" "${3:?usage: $0 checksum DOWNLOAD_FILE TEXT}"
  exit
fi
download=${1:?usage: $0 DOWNLOAD FOLDER [EMULATOR]}
folder=$(realpath "${2:?usage: $0 DOWNLOAD FOLDER [EMULATOR]}")
emulator=${3:-}

[[ $download == windows ]] || with_own_tmp "$0" "$@"

helpers_init /bin/true
cd "$work"
# own_tmp: the lines run as written (a /tmp and a /usr of the namespace's own); otherwise their
# /tmp stands for $work/tmp, and the package's /usr for where it is unpacked.
own_tmp=${QUESTMOOR_OWN_TMP:-}
if [[ $download != windows && -z $own_tmp ]]; then
  echo "     /tmp in the README's lines stands for $work/tmp"
  [[ $download == deb* ]] && echo "     the package is not put in place under /usr: it runs from $work/package/usr"
  mkdir -p "$work/tmp"
fi
[[ -z $own_tmp ]] || check "the lines' /tmp is the namespace's own, not the machine's" tmp_is_own
# runnable LINE: the line as it runs here.
runnable() {
  local line=$1
  if [[ $download != windows && -z $own_tmp ]]; then
    line=${line//\/tmp\//$work/tmp/}
    line=${line//\/usr\/share\/doc\//$work/package/usr/share/doc/}
  fi
  printf '%s\n' "$line"
}
readme=$folder/README.txt
[[ $download == deb* ]] && readme=$work/README.package

# readme_commands FILE: the commands of a README, one a line.
readme_commands() {
  tr -d '\r' <"$1" | awk '/^[A-Z][A-Z ]+$/ { section = $0; next }
    (section == "STARTING IT" || section == "TROUBLESHOOTING") && /^    [^ ]/ { sub(/^    /, ""); print }'
}

# fresh_folder: a new folder of the download's files with a save game.sav (a copy of demo.sav), its
# path with a space in it, as many a Windows user's folder has.
fresh_folder() {
  local new
  new=$(mktemp -d "$work/Saves of player XXXX")
  cp -a "$folder/." "$new/"
  cp "$work/demo.sav" "$new/game.sav"
  printf '%s\n' "$new"
}

# drive_editor LINE: the editor the pane shows: its menu, the party of a loaded demo save, Exit.
drive_editor() {
  local line=$1 seconds=${2:-10}
  if ! wait_for "4 Exit" "$seconds"; then
    check "$line: the menu shows" false
    return 0
  fi
  check "$line: the menu shows" true
  if [[ $line == *try.sav* || $line == *game.sav* ]]; then
    keys 3
    wait_for "☼1 " "$seconds" || true
    check "$line: the member list shows the demo party" grep -qE '☼1 [A-Za-z]' <<<"$(screen_text)"
    keys Escape
    wait_for "1 Load" "$seconds" || true
  fi
  keys 4
  check "$line: Exit ends with 0" wait_for "EXIT=0" "$seconds"
}

# --- Linux ---------------------------------------------------------------------------------------

run_linux_line() {
  local line=$1 here
  here=$(fresh_folder)
  local run
  run=$(runnable "$line")
  # A kernel that cannot run an arm64 program runs it through the emulator.
  [[ -n $emulator ]] && run=${run//.\/questmoor-edit /$emulator ./questmoor-edit }
  [[ $run != "$line" ]] && echo "     run here as: $run"
  printf 'cd %q\n%s\n' "$here" "$run" >"$work/line.sh"
  if [[ $line == man\ * ]]; then
    check "$line: shows the manual page, its exit statuses too" \
      bash -c 'cd "$1" && MANPAGER=cat MANWIDTH=80 bash "$0" | grep -qF "EXIT STATUS"' "$work/line.sh" "$here"
    return
  fi
  start_in_pane 80 25 tmux-256color "bash '$work/line.sh'"
  drive_editor "$line" 30
}

check_demo_copies() {  # check_demo_copies LINE: a copy of the demo save the line made is unchanged
  local copied='cp [^ ]*demo\.sav (/tmp/[^ ]+)'
  if [[ $1 =~ $copied ]]; then
    check "$1: ${BASH_REMATCH[1]} is still the demo save" cmp "$work/demo.sav" "$(runnable "${BASH_REMATCH[1]}")"
  fi
}

# --- The Debian package ---------------------------------------------------------------------------

# The package the README names is installed (simulated), then put in place under an overlay of /usr.
run_install_line() {
  local line=$1 here
  here=$(fresh_folder)
  mkdir -p "$work/shims"
  # No sudo in the namespace (its root is the test's user); apt only simulates.
  printf '#!/bin/sh\nexec "$@"\n' >"$work/shims/sudo"
  printf '#!/bin/sh\ncommand=$1\nshift\nexec /usr/bin/apt "$command" --simulate "$@"\n' >"$work/shims/apt"
  chmod +x "$work/shims/sudo" "$work/shims/apt"
  check "$line: apt takes it (simulated)" \
    bash -c 'cd "$1" && PATH="$2:$PATH" bash -c "$0" >"$3/apt.txt" 2>&1 || { sed "s/^/     | /" "$3/apt.txt"; exit 1; }' \
    "$line" "$here" "$work/shims" "$work"
  local deb
  deb=$(cd "$here" && eval "printf '%s\n' ${line##* }")
  if [[ ! -f $here/$deb ]]; then
    check "$line: names one package file of the folder" false
    return
  fi
  dpkg -x "$here/$deb" "$work/package"
  [[ -n $own_tmp ]] || return 0  # the machine's /usr is not the test's to lay anything over
  check "the package's files in place under /usr (an overlay)" \
    mount -t overlay overlay -o "lowerdir=$work/package/usr:/usr" /usr
}

run_installed_line() {
  local line=$1 here
  here=$(fresh_folder)
  local run
  run=$(runnable "$line")
  local program=/usr/bin/questmoor-edit
  [[ -n $own_tmp ]] || program=$work/package/usr/bin/questmoor-edit
  [[ -n $emulator ]] && run=${run//questmoor-edit /$emulator $program }
  [[ -n $own_tmp ]] || run="export PATH=$work/package/usr/bin:\$PATH MANPATH=$work/package/usr/share/man; $run"
  [[ $run != "$line" ]] && echo "     run here as: $run"
  printf 'cd %q\n%s\n' "$here" "$run" >"$work/line.sh"
  if [[ $line == man\ * ]]; then
    check "$line: shows the manual page, its exit statuses too" \
      bash -c 'MANPAGER=cat MANWIDTH=80 bash "$0" | grep -qF "EXIT STATUS"' "$work/line.sh"
    return
  fi
  start_in_pane 80 25 tmux-256color "bash '$work/line.sh'"
  drive_editor "$line" 30
}

# --- Windows --------------------------------------------------------------------------------------

# The line in a batch file run by cmd, as a player types it in cmd, with %TEMP% a folder with a
# space in its name (a user name with a space has one).
run_windows_line() {
  local line=$1 here
  here=$(fresh_folder)
  if [[ $line == attrib* ]]; then
    chmod a-w "$here/game.sav"  # wine shows a file no one may write as Read-only
  fi
  # The batch notes where %TEMP% is, so that no second wine process is needed to ask.
  printf '@set "TEMP=%%USERPROFILE%%\\Temp\\Player One"\r\n@mkdir "%%TEMP%%" 2>nul\r\n@echo %%TEMP%%>temp-folder.txt\r\n%s\r\n' \
    "$line" >"$here/readme.bat"
  printf 'cd %q && wine cmd /c readme.bat\n' "$here" >"$work/line.sh"
  start_in_pane 80 25 tmux-256color "bash '$work/line.sh'"
  if [[ $line == attrib* ]]; then
    check "$line: ends with 0" wait_for "EXIT=0" 60
    check "$line: the save may be written again" test "$(stat -c %A "$here/game.sav" | cut -c3)" = w
    return
  fi
  drive_editor "$line" 60
  local copied='copy demo\.sav "%TEMP%\\([^"]+)"'
  if [[ $line =~ $copied ]]; then
    # C:\... as the Linux path under the wine prefix's drive C.
    local temp
    temp=$(tr -d '\r\n' <"$here/temp-folder.txt" 2>/dev/null || true)
    temp=${WINEPREFIX:-$HOME/.wine}/dosdevices/c:${temp#[Cc]:}
    check "$line: the copy in %TEMP% is still the demo save" cmp "$work/demo.sav" "${temp//\\//}/${BASH_REMATCH[1]}"
  fi
}

# --- The commands ----------------------------------------------------------------------------------

bash "$script_dir/../examples/make_demo.sh" "$work/demo.sav"
case $download in
  deb | deb-static)
    # The README inside the package the folder holds for this download.
    package=$(ls "$folder"/*.deb | head -1)
    [[ $download == deb-static ]] && package=$(ls "$folder"/*_arm64.deb)
    [[ $download == deb ]] && package=$(ls "$folder"/*_amd64.deb)
    dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/share/doc/questmoor-edit/README >"$readme"
    ;;
  linux-x86_64 | linux-arm64 | windows) ;;
  *) echo "usage: $0 linux-x86_64|linux-arm64|windows|deb|deb-static FOLDER [EMULATOR]" >&2; exit 2 ;;
esac
# Another text's commands on the same files (an older README, say): QUESTMOOR_README=FILE.
[[ -n ${QUESTMOOR_README:-} ]] && readme=$QUESTMOOR_README
commands=$(readme_commands "$readme")
echo "     the commands of $download's README:"
sed 's/^/       /' <<<"$commands"
check "the README shows commands to run" test -n "$commands"
while IFS= read -r line; do
  [[ -n $line ]] || continue
  case $download in
    linux-*) run_linux_line "$line"; check_demo_copies "$line" ;;
    windows) run_windows_line "$line" ;;
    deb*)
      if [[ $line == *"apt install"* ]]; then
        run_install_line "$line"
      else
        run_installed_line "$line"
        check_demo_copies "$line"
      fi
      ;;
  esac
done <<<"$commands"
finish

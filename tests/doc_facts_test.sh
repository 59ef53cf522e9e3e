#!/usr/bin/env bash
# Facts written down for players and developers agree with the program: the exit statuses that
# `--help` and the manual page list are those of the one table in src/common/exit_status.h, each
# with its meaning, and every status the READMEs and the developers' guide name is one of them;
# every message the READMEs list is one the program shows, exactly; the test modes
# `scripts/test --help` prints are those scripts/test takes, and the README and the guide name no
# other.
#   tests/doc_facts_test.sh BINARY
source "$(dirname "$0")/terminal/terminal_helpers.sh"
helpers_init "${1:?usage: $0 path/to/questmoor-edit}"
source_dir=$(cd "$script_dir/.." && pwd)
cd "$work"

# --- Exit statuses -------------------------------------------------------------------------------

# The table: "name = N,  // meaning" lines of the enum.
table_entries=$(sed -n 's|^ *[a-zA-Z]* = \([0-9]*\), *// \(.*\)$|\1 \2|p' "$source_dir/src/common/exit_status.h")
table=$(cut -d' ' -f1 <<<"$table_entries" | sort -un | tr '\n' ' ')
echo "     exit_status.h: $table"
check "exit_status.h holds a table of statuses" test -n "$table"

# What each status must be about wherever it is listed (a word of its meaning), and the signals'.
declare -A meaning=([0]='Exit' [1]='terminal' [2]='argument|option' [65]='compressed' [66]='not exist' [70]='internal error|fault'
                    [74]='save.*(could not|did not|failed)|(could not|cannot) be written' [255]='failure' ['128+N']='signal')

# statuses_of: from "N<TAB>meaning" lines, the statuses, one line, 128+n written 128+N.
statuses_of() { cut -f1 | sed 's/128+n/128+N/' | sort -u | sort -n | tr '\n' ' '; }

# The --help text's "Exit status:" paragraph: "  N    meaning", a meaning running on over
# more-indented lines.
"$binary" --help >help.txt
awk '/^Exit status:/ { inside = 1; next } inside && /^$/ { exit }
     inside && /^  [0-9]/ { if (entry) print entry; sub(/^  /, ""); n = $1; sub(/^[^ ]+ +/, ""); entry = n "\t" $0; next }
     inside { sub(/^ +/, " "); entry = entry $0 }
     END { if (entry) print entry }' help.txt >help_statuses.txt
# The manual page's EXIT STATUS: ".TP", ".B N", then the meaning up to the next ".TP" or ".SH".
awk '/^\.SH EXIT STATUS/ { inside = 1; next } inside && /^\.SH/ { exit }
     inside && /^\.TP/ { if (entry) print entry; entry = ""; want = 1; next }
     inside && want { sub(/^\.B /, ""); entry = $0 "\t"; want = 0; next }
     inside { entry = entry " " $0 }
     END { if (entry) print entry }' "$source_dir/doc/questmoor-edit.1" >manual_statuses.txt

for place in help manual; do
  listed=$(statuses_of <"${place}_statuses.txt")
  echo "     $place lists: $listed"
  check "$place lists the statuses of exit_status.h, and 128+N for a signal" \
    test "$listed" = "$(printf '%s\t\n' $table 128+N | statuses_of)"
  while IFS=$'\t' read -r status text; do
    status=${status/128+n/128+N}
    [[ -n ${meaning[$status]:-} ]] || continue
    check "$place: $status is about ${meaning[$status]}" grep -qiE "${meaning[$status]}" <<<"$text"
  done <"${place}_statuses.txt"
done
while read -r status text; do
  check "exit_status.h: $status is about ${meaning[$status]:-?}" grep -qiE "${meaning[$status]:-^$}" <<<"$text"
done <<<"$table_entries"

# In running text, "status N", "ends ... with N" and a Windows README's "(N)" after a key: a
# number of the table, or 128 + a signal's number.
for download in linux-x86_64 linux-arm64 windows deb deb-static web; do
  bash "$source_dir/packaging/make_readme.sh" "$download" 0.0.0 "README.$download"
done
prose_files=("$source_dir/README.md" "$source_dir/doc/DEVELOPING.md" README.*)
named_statuses() {
  grep -oiE '(status(es)? [0-9]+|ends? [a-z ]{0,20}with (status )?[0-9]+|(Ctrl-[A-Za-z]+|window)[^.;]{0,12}\([0-9]+\))' "$1" |
    grep -oE '[0-9]+\)?$' | tr -d ')' | sort -un | tr '\n' ' ' || true
}
for file in "${prose_files[@]}"; do
  named=$(named_statuses "$file")
  echo "     $(basename "$file") names the statuses: ${named:-none}"
  for status in $named; do
    if ((status > 128 && status <= 128 + 64)); then continue; fi
    check "$(basename "$file"): status $status is in exit_status.h" grep -qw -- "$status" <<<"$table"
  done
done
# The README and the guide point at the list instead of keeping their own.
check "README.md points at questmoor-edit --help for the statuses" grep -qF 'questmoor-edit --help' "$source_dir/README.md"
check "DEVELOPING.md points at exit_status.h" grep -qF 'src/common/exit_status.h' "$source_dir/doc/DEVELOPING.md"
# a_list FILE STATUS...: a sentence about the exit statuses that names three of them or more.
a_list() {
  python3 - "$@" <<'PYTHON'
import re, sys
statuses = set(sys.argv[2:])
text = " ".join(open(sys.argv[1], encoding="utf-8").read().split())
for sentence in re.split(r"(?<=[.;])\s", text):
    if re.search(r"(?i)exit status", sentence):
        named = set(re.findall(r"(?:^|[\s,:(])(\d+)(?=[\s,)])", sentence)) & statuses
        if len(named) >= 3:
            print("     a list:", sentence[:100], "...")
            sys.exit(0)
sys.exit(1)
PYTHON
}
no_list() { ! a_list "$@"; }
for file in "$source_dir/README.md" "$source_dir/doc/DEVELOPING.md" README.*; do
  check "$(basename "$file") keeps no list of the exit statuses of its own" no_list "$file" $table
done

# --- Messages ------------------------------------------------------------------------------------

# Every message a README lists is one the program shows, letter for letter and space for space:
# a text of the sources (src/, and web/ for the page's own), or, for the shell's line about a
# missing FILE, what the program prints for one.
# listed_messages FILE: the left column of a README's WHAT THE MESSAGES MEAN (a message of more
# than 22 characters stands on a line of its own, its meaning under it from column 29), or the
# first cells of README.md's message table.
listed_messages() {
  if [[ $1 == *.md ]]; then
    awk '/^## The messages/ { inside = 1; next } inside && /^## / { exit }
      inside && /^\| / && !/^\| Message \|/ { sub(/^\| /, ""); sub(/ \|.*/, ""); print }' "$1"
  else
    tr -d '\r' <"$1" | awk '/^[A-Z][A-Z ]+$/ { section = $0; next }
      section == "WHAT THE MESSAGES MEAN" && /^    [^ ]/ {
        line = substr($0, 5)
        if (substr($0, 27, 2) == "  ") line = substr($0, 5, 22)
        sub(/ +$/, "", line); print line }'
  fi
}
mkdir missing && (cd missing && "$binary" game.sav 2>missing.txt || true)
shown_by_program() {  # shown_by_program TEXT
  if [[ $1 == "questmoor-edit: "* ]]; then
    # README.md writes the name as FILE.
    test "${1/FILE/game.sav}" = "$(cat missing/missing.txt)"
  else
    grep -rqF -- "$1" "$source_dir/src" "$source_dir/web"
  fi
}
for file in "$source_dir/README.md" README.*; do
  messages=$(listed_messages "$file")
  check "$(basename "$file") lists messages" test "$(wc -l <<<"$messages")" -gt 10
  while IFS= read -r text; do
    check "$(basename "$file"): \"$text\" is the program's text" shown_by_program "$text"
  done <<<"$messages"
done

# --- Test modes ----------------------------------------------------------------------------------

taken=$(sed -n 's/^  \(--[a-z0-9-]*\)\( | -h\)\{0,1\})[^)]*$/\1/p; s/^  \(--[a-z0-9-]*\)) .*/\1/p' "$source_dir/scripts/test" | sort -u | tr '\n' ' ')
check "scripts/test --help ends with 0" bash -c '"$0" --help >test_help.txt' "$source_dir/scripts/test"
printed=$(grep -oE 'scripts/test --[a-z0-9-]+' test_help.txt | sed 's|scripts/test ||' | sort -u | tr '\n' ' ')
echo "     scripts/test takes: $taken"
echo "     scripts/test --help prints: $printed"
check "scripts/test --help prints every mode scripts/test takes, and no other" test "$printed" = "$taken"
check "scripts/test --help names the normal run too" grep -qE '^  scripts/test +the normal build' test_help.txt
for file in "$source_dir/README.md" "$source_dir/doc/DEVELOPING.md"; do
  check "$(basename "$file") points at scripts/test --help" grep -qF 'scripts/test --help' "$file"
  for mode in $(grep -oE 'scripts/test --[a-z0-9-]+' "$file" | sed 's|scripts/test ||' | sort -u); do
    check "$(basename "$file"): scripts/test $mode is a mode" grep -qw -- "$mode" <<<"$taken"
  done
done
check "README.md names no test mode but --help" \
  test -z "$(grep -oE 'scripts/test --[a-z0-9-]+' "$source_dir/README.md" | grep -v -- '--help$' || true)"
finish

#!/usr/bin/env bash
# The installed tree: the program in bin/ (stripped), its manual page in share/man/man1/, the
# player's README and the demo save in share/doc/questmoor-edit/, and the installed program
# answers --version.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
prefix=$(mktemp -d /tmp/questmoor-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
test -x "$prefix/bin/questmoor-edit"
"$prefix/bin/questmoor-edit" --version | grep -qx "questmoor-edit [0-9.]*"
! readelf -S "$prefix/bin/questmoor-edit" | grep -qF .debug_info
zcat "$prefix/share/man/man1/questmoor-edit.1.gz" | grep -q '^\.TH QUESTMOOR-EDIT 1'
grep -qF "questmoor-edit game.sav" "$prefix/share/doc/questmoor-edit/README"
cmp "$(dirname "$0")/../examples/demo.sav" "$prefix/share/doc/questmoor-edit/examples/demo.sav"
echo "installed: bin/questmoor-edit (stripped), share/man/man1/questmoor-edit.1.gz, share/doc/questmoor-edit/{README,examples/demo.sav}"

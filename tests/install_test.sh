#!/usr/bin/env bash
# The installed tree: the program in bin/ (stripped) and its manual page in share/man/man1/, and
# the installed program answers --version.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
prefix=$(mktemp -d /tmp/questmoor-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
test -x "$prefix/bin/questmoor-edit"
"$prefix/bin/questmoor-edit" --version | grep -qx "questmoor-edit [0-9.]*"
! readelf -S "$prefix/bin/questmoor-edit" | grep -qF .debug_info
zcat "$prefix/share/man/man1/questmoor-edit.1.gz" | grep -q '^\.TH QUESTMOOR-EDIT 1'
echo "installed: bin/questmoor-edit (stripped), share/man/man1/questmoor-edit.1.gz"

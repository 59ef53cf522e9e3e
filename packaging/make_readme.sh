#!/usr/bin/env bash
# Writes the README of one download from packaging/README.in, the one source of them all.
#   packaging/make_readme.sh DOWNLOAD VERSION OUTPUT [PACKAGE_ARCHITECTURE]
# DOWNLOAD is linux-x86_64, linux-arm64, windows, deb, deb-static (a package of the static
# binary, as for arm64) or web (the page). In the template, a line "%% NAME..."
# opens a block kept only for the downloads it names (linux means both Linux archives), and a
# line "%%" closes it; @VERSION@, @ARCH@ and @DEBARCH@ (the package's Debian architecture, which
# names its file: amd64 for deb and arm64 for deb-static unless given) are filled in. The
# Windows README has CRLF line ends, as Windows editors read them.
set -euo pipefail
download=${1:?usage: $0 DOWNLOAD VERSION OUTPUT [PACKAGE_ARCHITECTURE]}
version=${2:?usage: $0 DOWNLOAD VERSION OUTPUT [PACKAGE_ARCHITECTURE]}
output=${3:?usage: $0 DOWNLOAD VERSION OUTPUT [PACKAGE_ARCHITECTURE]}
template="$(dirname "$0")/README.in"
case $download in
  linux-x86_64) names="linux linux-x86_64" arch=x86-64 ;;
  linux-arm64) names="linux linux-arm64" arch=arm64 ;;
  windows) names="windows" arch=x86-64 ;;
  deb) names="deb" arch="" debarch=${4:-amd64} ;;
  deb-static) names="deb deb-static" arch="" debarch=${4:-arm64} ;;
  web) names="web" arch="" ;;
  *) echo "$0: no download $download (linux-x86_64, linux-arm64, windows, deb, deb-static, web)" >&2; exit 2 ;;
esac
known="linux linux-x86_64 linux-arm64 windows deb deb-static web"
eol=""
[[ $download == windows ]] && eol=$'\r'

awk -v names=" $names " -v known=" $known " -v version="$version" -v arch="$arch" -v debarch="${debarch:-}" \
  -v eol="$eol" '
  function fail(text) { print FILENAME ":" FNR ": " text > "/dev/stderr"; failed = 1; exit 1 }
  /^%%/ {
    if (NF == 1) { if (!inside) fail("%% with no block open"); inside = 0; next }
    if (inside) fail("a block opened inside another")
    inside = 1; shown = 0
    for (i = 2; i <= NF; i++) {
      if (index(known, " " $i " ") == 0) fail("unknown download " $i)
      if (index(names, " " $i " ") > 0) shown = 1
    }
    next
  }
  inside && !shown { next }
  {
    gsub(/@VERSION@/, version); gsub(/@ARCH@/, arch); gsub(/@DEBARCH@/, debarch)
    if (index($0, "@") > 0 && $0 ~ /@[A-Z_]+@/) fail("unknown placeholder in: " $0)
    print $0 eol
  }
  END { if (!failed && inside) { FNR = "end"; fail("a block is not closed") } }
' "$template" >"$output.tmp"
mv "$output.tmp" "$output"

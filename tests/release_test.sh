#!/usr/bin/env bash
# The release downloads in DIST: all six there (a missing one fails by name) and SHA256SUMS over
# them; the same bytes as an EARLIER run on the same commit; every date inside them the commit's;
# each unpacked into a scratch folder holds the files named, its README is the one for that
# download, its demo save is the one examples/make_demo.sh makes, and its program runs --version
# with the project's version (the .exe under wine, the arm64 binary under qemu-user).
#   tests/release_test.sh DIST [EARLIER_DIST]
source "$(dirname "$0")/terminal/terminal_helpers.sh"
dist=$(realpath "${1:?usage: $0 DIST [EARLIER_DIST]}")
earlier=${2:+$(realpath "$2")}
source_dir=$(cd "$script_dir/.." && pwd)
version=$(sed -n 's/^project(questmoor_edit VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}
stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
helpers_init /bin/true
cd "$work"
export WINEDEBUG=-all TZ=UTC

echo "     version $version, commit time $stamp; $(cd "$dist" && ls | tr '\n' ' ')"
# The six downloads of a release. One that is missing fails here, by name, and the checks of its
# contents are not run.
linux_x86_64=questmoor-edit-$version-linux-x86_64
linux_arm64=questmoor-edit-$version-linux-arm64
windows=questmoor-edit-$version-windows-x86_64
web=questmoor-edit-$version-web
deb_amd64=questmoor-edit_${version}_amd64.deb
deb_arm64=questmoor-edit_${version}_arm64.deb
downloads=("$linux_x86_64.tar.gz" "$linux_arm64.tar.gz" "$windows.zip" "$web.zip" "$deb_amd64" "$deb_arm64")
for name in "${downloads[@]}" SHA256SUMS; do
  check "the release holds $name" test -f "$dist/$name"
done
# sums_names: the files SHA256SUMS has a sum for, one line.
sums_names() { sed 's/^[0-9a-f]* [ *]//' "$dist/SHA256SUMS" | LC_ALL=C sort | tr '\n' ' '; }
check "SHA256SUMS has a sum for each of the six downloads and for nothing else" \
  test "$(sums_names 2>/dev/null)" = "$(printf '%s\n' "${downloads[@]}" | LC_ALL=C sort | tr '\n' ' ')"
check "sha256sum -c SHA256SUMS" bash -c 'cd "$0" && sha256sum -c --quiet SHA256SUMS' "$dist"
# made NAME: the download is in DIST (its absence failed above).
made() { [[ -f $dist/$1 ]]; }
bash "$source_dir/examples/make_demo.sh" demo.sav

# same_as_earlier: SHA256SUMS of both runs side by side, and the files that differ named.
same_as_earlier() {
  [[ -f $earlier/SHA256SUMS && -f $dist/SHA256SUMS ]] || { echo "     no SHA256SUMS to compare"; return 1; }
  echo "     SHA256SUMS of the earlier run | of this run:"
  paste -d'|' "$earlier/SHA256SUMS" "$dist/SHA256SUMS" | sed 's/^/       /; s/|/\n       | /'
  local differing
  # A file summed by one run only differs too.
  differing=$(diff <(sort -k2 "$earlier/SHA256SUMS") <(sort -k2 "$dist/SHA256SUMS") | sed -n 's/^[<>] [0-9a-f]* *//p' | sort -u | tr '\n' ' ')
  [[ -z $differing ]] && return 0
  echo "     not the same bytes: $differing"
  return 1
}
if [[ -n $earlier ]]; then
  check "two runs on one commit give the same bytes" same_as_earlier
fi

# files_of FOLDER: its files, one line.
files_of() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' '); }

# tar_times ARCHIVE: the distinct times of the members of a tar stream on standard input.
tar_times() { tar -tv --full-time | awk '{ print $4, $5 }' | sort -u; }

# A Linux archive: static binary, manual page, README.txt for it, LICENSE and the demo save.
check_linux() {
  local arch=$1 machine=$2 label=$3 name="questmoor-edit-$version-linux-$1"
  shift 3
  local run=("$@")
  mkdir "linux-$arch" && tar -C "linux-$arch" -xzf "$dist/$name.tar.gz"
  local folder="linux-$arch/$name"
  echo "     $name.tar.gz: $(files_of "$folder")"
  check "$arch: the archive holds the binary, the manual page, README.txt, LICENSE and demo.sav" \
    test "$(files_of "$folder")" = "LICENSE README.txt demo.sav questmoor-edit questmoor-edit.1 "
  check "$arch: every member dated at the commit" test "$(gzip -dc "$dist/$name.tar.gz" | tar_times)" = "$stamp"
  check "$arch: its binary is a static one for $machine" \
    bash -c 'file "$0" | grep -F "statically linked" | grep -qF "$1"' "$folder/questmoor-edit" "$machine"
  check "$arch: it answers --version" test "$("${run[@]}" "$folder/questmoor-edit" --version)" = "questmoor-edit $version"
  check "$arch: its manual page carries the version and the licence" \
    bash -c 'grep -qF "questmoor-edit $1" "$0" && grep -qF "MIT licence" "$0"' "$folder/questmoor-edit.1" "$version"
  check "$arch: its README is for this download (./questmoor-edit, $arch), with Unix line ends" \
    bash -c 'grep -qF "./questmoor-edit game.sav" "$0" && grep -qF "cp demo.sav" "$0" && head -1 "$0" | grep -qF "Linux on $1" &&
             ! grep -qE "scripts/|examples/|\.exe|apt install" "$0" && ! grep -q $'"'"'\r'"'"' "$0"' "$folder/README.txt" "$label"
  check "$arch: its demo.sav is the one examples/make_demo.sh makes" cmp demo.sav "$folder/demo.sav"
  check "$arch: every command its README shows runs as written" \
    bash "$source_dir/tests/download_readme_test.sh" "linux-$arch" "$folder" "${run[@]}"
}
if made "$linux_x86_64.tar.gz"; then check_linux x86_64 x86-64 x86-64; fi
if made "$linux_arm64.tar.gz"; then check_linux arm64 "ARM aarch64" arm64 qemu-aarch64-static; fi

if made "$windows.zip"; then
  mkdir windows && (cd windows && cmake -E tar xf "$dist/$windows.zip")
  folder=windows/$windows
  echo "     $windows.zip: $(files_of "$folder")"
  check "the Windows archive holds the .exe, README.txt, LICENSE and demo.sav" \
    test "$(files_of "$folder")" = "LICENSE README.txt demo.sav questmoor-edit.exe "
  # A zip entry's time counts in steps of two seconds.
  check "its entries are dated at the commit" \
    test "$(python3 -c 'import sys, zipfile; print(*sorted({"%04d-%02d-%02d %02d:%02d:%02d" % i.date_time for i in zipfile.ZipFile(sys.argv[1]).infolist()}))' "$dist/$windows.zip")" \
    = "$(date -u -d "@$((epoch - epoch % 2))" '+%Y-%m-%d %H:%M:%S')"
  check "its README is for this download (questmoor-edit.exe), with CRLF line ends" \
    bash -c 'grep -qF "questmoor-edit.exe game.sav" "$0" && ! grep -qE "scripts/|examples/|\./questmoor-edit|apt install" "$0" &&
             test "$(grep -c $'"'"'\r$'"'"' "$0")" -eq "$(wc -l <"$0")"' "$folder/README.txt"
  check "its LICENSE has CRLF line ends" bash -c 'test "$(grep -c $'"'"'\r$'"'"' "$0")" -eq "$(wc -l <"$0")"' "$folder/LICENSE"
  check "its demo.sav is the one examples/make_demo.sh makes" cmp demo.sav "$folder/demo.sav"
  # The link leaves the header's time stamp at zero; strip sets it to SOURCE_DATE_EPOCH.
  check "the .exe's header carries the commit's time, not the link's" \
    bash -c 'x86_64-w64-mingw32-objdump -p "$0" | grep -qxF "Time/Date		$1"' "$folder/questmoor-edit.exe" \
    "$(date -u -d "@$epoch" '+%a %b %e %H:%M:%S %Y')"
  check "every command its README shows runs as written (in cmd under wine)" \
    bash "$source_dir/tests/download_readme_test.sh" windows "$folder"
  check "its .exe answers --version under wine" \
    bash -c 'test "$(wine "$0/questmoor-edit.exe" --version | tr -d "\r")" = "questmoor-edit $1"' "$folder" "$version"
fi

if made "$web.zip"; then
  mkdir web && (cd web && cmake -E tar xf "$dist/$web.zip")
  folder=web/$web
  echo "     $web.zip: $(files_of "$folder")"
  check "the web archive holds the page, its hosted form, README.txt, LICENSE and demo.sav" \
    test "$(files_of "$folder")" = "LICENSE README.txt demo.sav hosted/icon-192.png hosted/icon-512.png hosted/index.html hosted/manifest.webmanifest hosted/sw.js questmoor-edit.html "
  check "the hosted page carries the version where a player sees it" \
    grep -qF "<p id=\"version\">questmoor-edit $version</p>" "$folder/hosted/index.html"
  check "the hosted form's worker keeps its files under this version's name" \
    grep -qF "const cacheName = \"questmoor-edit-$version\";" "$folder/hosted/sw.js"
  # The worker's list is what it keeps: each of the folder's files but itself, and nothing else.
  check "the worker keeps exactly the hosted form's files" bash -c '
    listed=$(sed -n "s/^const files = \(.*\);$/\1/p" "$0/sw.js" | python3 -c "import json, sys
print(\" \".join(sorted(\"index.html\" if name == \"./\" else name for name in json.load(sys.stdin))))")
    test "$listed" = "$(cd "$0" && ls | grep -vx sw.js | LC_ALL=C sort | tr "\n" " " | sed "s/ $//")"' "$folder/hosted"
  check "the hosted manifest names its icons, its start and the save states it opens" \
    python3 -c 'import json, os, sys
manifest = json.load(open(os.path.join(sys.argv[1], "manifest.webmanifest")))
icons = [icon["src"] for icon in manifest["icons"]]
extensions = [e for handler in manifest["file_handlers"] for types in handler["accept"].values() for e in types]
assert manifest["start_url"] == "./" and manifest["display"] == "standalone", manifest
assert all(os.path.isfile(os.path.join(sys.argv[1], icon)) for icon in icons), icons
assert ".sav" in extensions and ".state" in extensions and ".st0" in extensions, extensions' "$folder/hosted"
  check "its README says how to host it and what works where" \
    bash -c 'grep -qF "THE EDITOR AS AN INSTALLED APP" "$0" && grep -qF "manifest.webmanifest" "$0" &&
             grep -qF "Add to Home Screen" "$0" && grep -qF "seven days" "$0"' "$folder/README.txt"
  check "the page carries the version" grep -qF "Questmoor Savestate Editor $version" "$folder/questmoor-edit.html"
  check "its README is for the page (open it in a browser)" \
    bash -c 'head -1 "$0" | grep -qF "the web page" && grep -qF "questmoor-edit.html" "$0" &&
             ! grep -qE "scripts/|examples/|\./questmoor-edit|apt install" "$0"' "$folder/README.txt"
  check "its demo.sav is the one examples/make_demo.sh makes" cmp demo.sav "$folder/demo.sav"
fi

# A Debian package: its version, every date in it the commit's, the player's README and the demo
# save in its doc folder.
check_deb() {
  local arch=$1 deb="$dist/questmoor-edit_${version}_$1.deb"
  shift
  local run=("$@")
  echo "     $(basename "$deb"):"
  dpkg-deb -c "$deb" | awk '{ print "       " $1, $6 }'
  check "$arch: the package is version $version for $arch" \
    test "$(dpkg-deb -f "$deb" Version Architecture | tr '\n' ' ')" = "Version: $version Architecture: $arch "
  check "$arch: every member of the package dated at the commit" test "$(dpkg-deb --fsys-tarfile "$deb" | tar_times)" = "$stamp"
  check "$arch: the package's own parts dated at the commit" \
    test "$(ar tv "$deb" | awk '{ print $4, $5, $7, $6 }' | sort -u)" = "$(date -u -d "@$epoch" '+%b %-d %Y %H:%M')"
  dpkg -x "$deb" "root-$arch"
  local doc="root-$arch/usr/share/doc/questmoor-edit"
  check "$arch: the unpacked package answers --version" \
    test "$("${run[@]}" "root-$arch/usr/bin/questmoor-edit" --version)" = "questmoor-edit $version"
  check "$arch: the package names the licence in its copyright file" grep -qx "License: Expat" "$doc/copyright"
  check "$arch: its README is for the installed program" \
    bash -c 'grep -qF "questmoor-edit game.sav" "$0" && grep -qF "/usr/share/doc/questmoor-edit/examples/demo.sav" "$0" &&
             ! grep -qE "scripts/|\./questmoor-edit( |$)|\.exe" "$0"' "$doc/README"
  check "$arch: its demo.sav is the one examples/make_demo.sh makes" cmp demo.sav "$doc/examples/demo.sav"
  check "$arch: its README names the one package file to install" \
    grep -qxF "    sudo apt install ./$(basename "$deb")" "$doc/README"
  check "$arch: its README's licence is the copyright file it has" \
    bash -c '! grep -qF "see LICENSE" "$0" && grep -qF /usr/share/doc/questmoor-edit/copyright "$0"' "$doc/README"
  local readme_download=deb
  [[ $arch == arm64 ]] && readme_download=deb-static
  check "$arch: every command its README shows runs as written (the install simulated)" \
    bash "$source_dir/tests/download_readme_test.sh" "$readme_download" "$dist" "${run[@]}"
}
if made "$deb_amd64"; then check_deb amd64; fi
if made "$deb_arm64"; then
  check_deb arm64 qemu-aarch64-static
  check "arm64: the package's program is the static one, depending on nothing" \
    bash -c 'file root-arm64/usr/bin/questmoor-edit | grep -F "ARM aarch64" | grep -qF "statically linked" &&
             test -z "$(dpkg-deb -f "$0" Depends)"' "$dist/$deb_arm64"
  check "arm64: its README names what the static program contains" grep -qF "GNU C library" root-arm64/usr/share/doc/questmoor-edit/README
fi
# The checksum line of each download's README (unpacked above), run on that download alone, as a
# player with one download has it; README.md's line too, and its downloads table names each
# package's install line.
readme_of() {  # readme_of DOWNLOAD: where its README was unpacked above
  case $1 in
    *-linux-x86_64.tar.gz) echo "linux-x86_64/${1%.tar.gz}/README.txt" ;;
    *-linux-arm64.tar.gz) echo "linux-arm64/${1%.tar.gz}/README.txt" ;;
    *.zip) echo "$(sed 's/.*-\(windows\|web\)[-_.].*/\1/' <<<"$1")/${1%.zip}/README.txt" ;;
    *_amd64.deb) echo root-amd64/usr/share/doc/questmoor-edit/README ;;
    *_arm64.deb) echo root-arm64/usr/share/doc/questmoor-edit/README ;;
  esac
}
while read -r _ file; do
  readme=$(readme_of "$file")
  check "$file: its README's checksum line passes on it alone" \
    bash "$source_dir/tests/download_readme_test.sh" checksum "$dist/$file" "${readme:-no README known}"
done <"$dist/SHA256SUMS"
check "README.md's checksum line passes on one download alone" \
  bash "$source_dir/tests/download_readme_test.sh" checksum "$dist/questmoor-edit-$version-linux-x86_64.tar.gz" "$source_dir/README.md"
for deb in "$dist"/*.deb; do
  check "README.md's downloads table gives the install line of $(basename "$deb")" \
    grep -qE "^\| \`$(basename "$deb")\` \|.*\`sudo apt install \./$(basename "$deb")\`" "$source_dir/README.md"
done
finish

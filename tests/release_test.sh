#!/usr/bin/env bash
# The release downloads in DIST: their checksums, and each unpacked into a scratch folder runs
# --version with the project's version (the .exe under wine); the text files are the ones named.
source "$(dirname "$0")/terminal/terminal_helpers.sh"
dist=$(realpath "${1:?usage: $0 DIST}")
version=$(sed -n 's/^project(questmoor_edit VERSION \([0-9.]*\).*/\1/p' "$script_dir/../CMakeLists.txt")
helpers_init /bin/true
cd "$work"
export WINEDEBUG=-all

echo "     version $version; $(cd "$dist" && ls | tr '\n' ' ')"
check "sha256sum -c SHA256SUMS" bash -c 'cd "$0" && sha256sum -c SHA256SUMS' "$dist"

linux=questmoor-edit-$version-linux-x86_64
mkdir linux && tar -C linux -xzf "$dist/$linux.tar.gz"
check "the Linux archive holds the binary, the manual page, README and LICENSE" \
  test "$(cd linux/$linux && ls | tr '\n' ' ')" = "LICENSE README.md questmoor-edit questmoor-edit.1 "
check "its binary is static and answers --version" \
  bash -c 'file "$0/questmoor-edit" | grep -qF "statically linked" && test "$("$0/questmoor-edit" --version)" = "questmoor-edit $1"' \
  "linux/$linux" "$version"
check "its manual page carries the version and the licence" \
  bash -c 'grep -qF "questmoor-edit $1" "$0/questmoor-edit.1" && grep -qF "MIT licence" "$0/questmoor-edit.1"' "linux/$linux" "$version"

windows=questmoor-edit-$version-windows-x86_64
if [[ -f $dist/$windows.zip ]]; then
  mkdir windows && (cd windows && cmake -E tar xf "$dist/$windows.zip")
  check "the Windows archive holds the .exe, README.txt and LICENSE" \
    test "$(cd windows/$windows && ls | tr '\n' ' ')" = "LICENSE README.txt questmoor-edit.exe "
  check "its README has CRLF line ends" bash -c 'test "$(grep -c $'"'"'\r$'"'"' "$0")" -eq "$(wc -l <"$0")"' "windows/$windows/README.txt"
  check "its .exe answers --version under wine" \
    bash -c 'test "$(wine "$0/questmoor-edit.exe" --version | tr -d "\r")" = "questmoor-edit $1"' "windows/$windows" "$version"
else
  echo "     no Windows archive in $dist"
fi

deb=$(ls "$dist"/questmoor-edit_"$version"_*.deb)
check "the package is version $version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
dpkg -x "$deb" root
check "the unpacked package answers --version" test "$(root/usr/bin/questmoor-edit --version)" = "questmoor-edit $version"
check "the package names the licence in its copyright file" grep -qx "License: Expat" root/usr/share/doc/questmoor-edit/copyright
finish

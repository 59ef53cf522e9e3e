# Checks for the tools and libraries the editor needs; installs what is missing with apt-get when
# run as root, or prints the one apt-get line to run. Sourced by the other scripts.

# need_packages PACKAGE:CHECK ... where CHECK is a command name or an absolute file path. Every
# missing package is named (and installed) in one round.
need_packages() {
  local missing=() item package check
  for item in "$@"; do
    package=${item%%:*}
    check=${item#*:}
    if [[ $check == /* ]]; then
      [[ -e $check ]] || missing+=("$package")
    else
      command -v "$check" >/dev/null 2>&1 || missing+=("$package")
    fi
  done
  ((${#missing[@]} == 0)) && return 0
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing: ${missing[*]}" >&2
    apt-get update -qq >&2 && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2 ||
      { echo "apt-get could not install: ${missing[*]}" >&2; exit 1; }
  else
    echo "Missing: ${missing[*]}. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

build_packages=(
  g++:g++
  cmake:cmake
  ninja-build:ninja
  libncurses-dev:/usr/include/curses.h
)
test_packages=(
  "${build_packages[@]}"
  libgtest-dev:/usr/include/gtest/gtest.h
  tmux:tmux
  procps:pgrep
  bsdutils:script
  dpkg-dev:dpkg-shlibdeps
  binutils:readelf
  strace:strace
  xxd:xxd
  util-linux-extra:fincore
  fuse3:fusermount3
  python3-fusepy:/usr/lib/python3/dist-packages/fusepy.py
)
# The Windows build and its tests under wine.
windows_packages=(
  mingw-w64:x86_64-w64-mingw32-g++-posix
  wine:wine
  wine64:/usr/lib/wine/wine64
)

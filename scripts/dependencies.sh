# Checks for the tools and libraries the editor needs; installs what is missing with apt-get when
# run as root, or prints the one apt-get line to run. Sourced by the other scripts.

# need_packages PACKAGE:CHECK ... where CHECK is a command name or an absolute file path (a package
# of another architecture is named as Debian does, libncurses-dev:arm64:/usr/lib/...). Every
# missing package is named (and installed) in one round.
need_packages() {
  local missing=() item package check
  for item in "$@"; do
    package=${item%:*}
    check=${item##*:}
    if [[ $check == /* ]]; then
      [[ -e $check ]] || missing+=("$package")
    else
      command -v "$check" >/dev/null 2>&1 || missing+=("$package")
    fi
  done
  ((${#missing[@]} == 0)) && return 0
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null 2>&1; then
    echo "Missing: ${missing[*]}" >&2
    add_architectures "${missing[@]}"
    echo "Installing with apt-get (after an apt-get update): ${missing[*]}" >&2
    # Another apt (unattended upgrades on a fresh machine) may hold the package lock: wait for
    # it rather than fail.
    apt_update &&
      DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}" >&2 ||
      { echo "apt-get could not install: ${missing[*]}" >&2; exit 1; }
  else
    echo "Missing: ${missing[*]}. Install them with:" >&2
    local architecture
    for architecture in $(foreign_architectures "${missing[@]}"); do
      echo "  sudo dpkg --add-architecture $architecture" >&2
    done
    echo "  sudo apt-get update && sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# apt_update: apt-get update, waiting up to ten minutes for another apt to let go of the lock of
# the package lists (DPkg::Lock::Timeout covers only the lock of the installs).
apt_update() {
  local deadline=$((SECONDS + 600)) output said=""
  until output=$(apt-get -o DPkg::Lock::Timeout=600 update -qq 2>&1); do
    if [[ $output != *"Could not get lock"* ]] || ((SECONDS >= deadline)); then
      printf '%s\n' "$output" >&2
      return 1
    fi
    [[ -n $said ]] || echo "Waiting for another apt to finish (it holds the package lists)" >&2
    said=1
    sleep 5
  done
  [[ -z $output ]] || printf '%s\n' "$output" >&2
}

# foreign_architectures PACKAGE...: the architectures named in PACKAGE:ARCH that dpkg does not
# install packages of yet.
foreign_architectures() {
  local package known
  known=" $(dpkg --print-architecture 2>/dev/null) $(dpkg --print-foreign-architectures 2>/dev/null | tr '\n' ' ') "
  for package in "$@"; do
    [[ $package == *:* ]] || continue
    [[ $known == *" ${package#*:} "* ]] && continue
    echo "${package#*:}"
    known+="${package#*:} "
  done
}

add_architectures() {
  local architecture
  for architecture in $(foreign_architectures "$@"); do
    echo "Adding the package architecture $architecture (dpkg --add-architecture $architecture)" >&2
    dpkg --add-architecture "$architecture"
  done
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
  zstd:zstd
  xz-utils:xz
  bzip2:bzip2
  zip:zip
  util-linux-extra:fincore
  fuse3:fusermount3
  python3-fusepy:/usr/lib/python3/dist-packages/fusepy.py
  unicode-data:/usr/share/unicode/EastAsianWidth.txt
)
# What bench/run and bench/listing measure with, and dialog, the menu program they measure beside.
bench_packages=(
  "${build_packages[@]}"
  tmux:tmux
  procps:pgrep
  strace:strace
  dialog:dialog
  python3:/usr/bin/python3
)
# The Windows build and its tests under wine.
windows_packages=(
  mingw-w64:x86_64-w64-mingw32-g++-posix
  wine:wine
  wine64:/usr/lib/wine/wine64
)
# The static aarch64 (arm64) binary, cross-built, and its tests under qemu-user.
arm64_packages=(
  crossbuild-essential-arm64:aarch64-linux-gnu-g++
  libncurses-dev:arm64:/usr/lib/aarch64-linux-gnu/libncursesw.a
  qemu-user-static:/usr/bin/qemu-aarch64-static
)
# The web page (emscripten, with the node modules its linker uses) and its tests in three
# engines: headless Chromium through chromium-driver and python3-selenium, Firefox ESR over
# WebDriver BiDi through npm's puppeteer-core (with a PulseAudio server of its own to play
# sound to, recorded by parec), and WebKitGTK's MiniBrowser through webkit2gtk-driver under Xvfb
# (xdotool types the browsers' own zoom keys into their windows); npm for the packages of
# tests/web/package.json (need_web_node_modules).
web_build_packages=(
  emscripten:emcc
  nodejs:node
  node-acorn:/usr/share/nodejs/acorn
)
web_packages=(
  "${web_build_packages[@]}"
  npm:npm
  chromium:chromium
  chromium-driver:chromedriver
  python3-selenium:/usr/lib/python3/dist-packages/selenium
  firefox-esr:firefox-esr
  pulseaudio:pulseaudio
  pulseaudio-utils:parec
  webkit2gtk-driver:WebKitWebDriver
  xvfb:Xvfb
  xdotool:xdotool
)
# What every one of the release's six downloads is made with (scripts/release): the Linux programs
# and packages, the Windows .exe, the arm64 ones and the web page; with wine and qemu-user, which
# run the .exe and the arm64 programs in the release's check.
release_packages=(
  "${build_packages[@]}"
  "${windows_packages[@]}"
  "${arm64_packages[@]}"
  "${web_build_packages[@]}"
  dpkg-dev:dpkg-shlibdeps
  binutils:strip
  git:git
  python3:python3
)

# need_web_node_modules ROOT: the npm packages of the web tests (puppeteer-core, which drives
# Firefox, and axe-core, which the tests run in the page), as tests/web/package-lock.json pins
# them, in tests/web/node_modules; installed again when that lock file changes.
need_web_node_modules() {
  local folder=$1/tests/web
  if [[ -d $folder/node_modules ]] && cmp -s "$folder/package-lock.json" "$folder/node_modules/.installed-package-lock.json"; then
    return 0
  fi
  echo "Installing the web tests' npm packages (npm ci, from tests/web/package-lock.json)" >&2
  (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error >&2) ||
    { echo "npm could not install the web tests' packages" >&2; exit 1; }
  cp "$folder/package-lock.json" "$folder/node_modules/.installed-package-lock.json"
}

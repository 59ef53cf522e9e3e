# Cross-building the static Linux binary for aarch64 (arm64) with Debian's crossbuild-essential-arm64
# and libncurses-dev:arm64; the binary and its tests run here under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The arm64 libraries of the multiarch folders (/usr/lib/aarch64-linux-gnu), never the build
# machine's own.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
# ctest runs the aarch64 test programs through the user-mode emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64-static)
# Every program of this build is static, the test programs too: under the emulator they need no
# aarch64 loader or library from this machine.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

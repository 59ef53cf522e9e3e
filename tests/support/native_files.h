// The files of the machine the tests run on, for the tests that make their faults with the
// system's own means (a user without root's rights, a small tmpfs, a second writer).
#pragma once

#include "platform/native_system.h"

namespace questmoor::testing {

inline FileSystem& nativeFiles() {
  // Stateless: every call goes to the system.
  static NativeSystem native;
  return native.system().files;
}

}  // namespace questmoor::testing

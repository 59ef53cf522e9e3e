// The System of the machine the program runs on, built once by main and handed to the editor:
// this build's own host, folder, files and delivery (platform/SYSTEM/native_system_SYSTEM.cpp).
#pragma once

#include <memory>

#include "system/system.h"

namespace questmoor {

class NativeSystem {
 public:
  NativeSystem();
  ~NativeSystem();
  NativeSystem(const NativeSystem&) = delete;
  NativeSystem& operator=(const NativeSystem&) = delete;

  System& system() { return system_; }

 private:
  // This system's implementations of the interfaces, held together.
  struct Parts;
  std::unique_ptr<Parts> parts_;
  System system_;
};

}  // namespace questmoor

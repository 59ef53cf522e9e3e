// The System of the machine the program runs on, built once by main and handed to the editor:
// this build's own host, folder, files and delivery, each defined by this system's folder.
#pragma once

#include <memory>

#include "system/system.h"

namespace questmoor {

class NativeSystem {
 public:
  NativeSystem() = default;
  NativeSystem(const NativeSystem&) = delete;
  NativeSystem& operator=(const NativeSystem&) = delete;

  System& system() { return system_; }

 private:
  // Each is defined beside its system's implementation (platform/SYSTEM/host_SYSTEM.cpp and the
  // others); the build compiles one system's set.
  static std::unique_ptr<FileSystem> makeFiles();
  static std::unique_ptr<Folder> makeFolder();
  static std::unique_ptr<Host> makeHost();
  static std::unique_ptr<Delivery> makeDelivery();

  std::unique_ptr<FileSystem> files_ = makeFiles();
  std::unique_ptr<Folder> folder_ = makeFolder();
  std::unique_ptr<Host> host_ = makeHost();
  std::unique_ptr<Delivery> delivery_ = makeDelivery();
  System system_{*files_, *folder_, *host_, *delivery_};
};

}  // namespace questmoor

// The System of the machine the program runs on, built once by main and handed to the editor.
#pragma once

#include "system/system.h"

namespace questmoor {

// Keeps the folder and host implementations by value beside the System and lends that System out
// by reference, so this object must outlive whoever holds what system() returned.
class NativeSystem {
 public:
  NativeSystem();
  NativeSystem(const NativeSystem&) = delete;
  NativeSystem& operator=(const NativeSystem&) = delete;

  System& system() { return system_; }

 private:
  class NativeFolder final : public Folder {
   public:
    std::string path() override;
    std::vector<DirectoryEntry> entries() override;
    double freeBytes() override;
  };
  class NativeHost final : public Host {
   public:
    void prepareProcess() override;
    std::vector<std::string> arguments(int argc, char** argv) override;
    std::unique_ptr<Terminal> openTerminal() override;
    bool writeStandardOutput(std::string_view text) override;
    void writeStandardError(std::string_view text) override;
    bool writeStandardOutputLines(std::string_view text) override;
    bool isSystemHelpOption(std::string_view argument) override;
    int endBySignal(int signalNumber) override;
  };

  // Members are built in this order and destroyed in reverse: folder_ and host_ exist before
  // system_ is constructed and until it is gone, so system_ stays last.
  NativeFolder folder_;
  NativeHost host_;
  System system_;
};

}  // namespace questmoor

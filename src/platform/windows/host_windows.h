// The process on Windows as the program's Host (see system/host.h for what each call does).
#pragma once

#include "system/host.h"

namespace questmoor {

class WindowsHost final : public Host {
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

}  // namespace questmoor

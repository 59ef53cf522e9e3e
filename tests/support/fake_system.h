// A whole System in memory for in-process tests: files and a folder in memory (wrapped by a
// FaultyFileSystem that does nothing wrong until asked), a host whose standard streams are
// strings and whose terminal is the test's, and a delivery that hears of the edits held.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/faulty_file_system.h"
#include "support/memory_file_system.h"
#include "system/system.h"

namespace questmoor::testing {

class FakeHost final : public Host {
 public:
  void prepareProcess() override {}
  std::vector<std::string> arguments(int, char**) override { return {"questmoor-edit"}; }
  // The terminal the test made, once. Throws UnusableTerminal when there is none.
  std::unique_ptr<Terminal> openTerminal() override;
  bool writeStandardOutput(std::string_view text) override;
  void writeStandardError(std::string_view text) override { standardError += text; }
  bool writeStandardOutputLines(std::string_view text) override {
    return writeStandardOutput(text);
  }
  bool isSystemHelpOption(std::string_view) override { return false; }
  int endBySignal(int signalNumber) override {
    endedBySignal = signalNumber;
    return 128 + signalNumber;
  }

  std::unique_ptr<Terminal> terminal;
  std::string standardOutput;
  std::string standardError;
  bool outputLost = false;  // standard output a full disk: nothing written reaches it
  int endedBySignal = 0;
};

// Every save written in place, as on a terminal; the loaded file's names the sheet said hold
// edits in no file, in turn.
class FakeDelivery final : public Delivery {
 public:
  std::string note(std::string_view) override { return {}; }
  void editsHeld(std::string_view name) override { heldFor.emplace_back(name); }

  std::vector<std::string> heldFor;
};

struct FakeSystem {
  MemoryFileSystem disk;
  FaultPlan faults;
  FaultyFileSystem files{disk, faults};
  MemoryFolder folder{disk};
  FakeHost host;
  FakeDelivery delivery;
  System system{files, folder, host, delivery};
};

}  // namespace questmoor::testing

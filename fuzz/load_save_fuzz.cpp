// Fuzzes a load followed by a save without an edit: whatever bytes the file holds, the save gives
// them back unchanged (a file shorter than the last field grows to it with zeros) and nothing else.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "party/party.h"
#include "party/save_state_codec.h"
#include "party/save_state_file.h"
#include "party/save_state_layout.h"

using namespace questmoor;

namespace {

// One file in memory for the whole run, reopened by name as the editor opens a save state.
int memoryFile() {
  static const int descriptor = memfd_create("save-state", 0);
  if (descriptor < 0) std::abort();
  return descriptor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int descriptor = memoryFile();
  if (ftruncate(descriptor, 0) != 0) std::abort();
  if (size > 0 && pwrite(descriptor, data, size, 0) != static_cast<ssize_t>(size)) std::abort();

  {
    SaveStateFile file = SaveStateFile::open("/proc/self/fd/" + std::to_string(descriptor));
    Party party;
    EditorState state;
    loadSaveState(file, party, state);
    if (!state.loaded) std::abort();
    writeSaveState(file, party);
  }

  std::vector<std::uint8_t> expected(data, data + size);
  if (expected.size() < saveStateExtent) expected.resize(saveStateExtent, 0);
  std::vector<std::uint8_t> saved(expected.size() + 1, 0xEE);
  const ssize_t got = pread(descriptor, saved.data(), saved.size(), 0);
  if (got != static_cast<ssize_t>(expected.size())) std::abort();
  saved.resize(expected.size());
  if (saved != expected) std::abort();
  return 0;
}

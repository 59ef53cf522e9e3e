// Fuzzes a load followed by a save without an edit: whatever bytes the file holds, the save gives
// them back unchanged (a file shorter than the last field grows to it with zeros) and nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "memory_file.h"
#include "party/party.h"
#include "save_state/save_state_codec.h"
#include "save_state/save_state_file.h"
#include "save_state/save_state_layout.h"

using namespace questmoor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::MemoryFile memory;
  memory.fill(data, size);

  {
    SaveStateFile file = SaveStateFile::open(memory.path());
    Party party;
    loadSaveState(file, party);
    writeSaveState(file, party);
  }

  std::vector<std::uint8_t> expected(data, data + size);
  if (expected.size() < saveStateExtent) expected.resize(saveStateExtent, 0);
  if (memory.bytes() != expected) std::abort();
  return 0;
}

// Fuzzes a load followed by a save without an edit: whatever bytes the file holds, the save gives
// them back unchanged (a file shorter than the last field grows to it with zeros) and nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "party/party.h"
#include "save_state/save_state_codec.h"
#include "save_state/save_state_file.h"
#include "save_state/save_state_layout.h"
#include "support/memory_file_system.h"
#include "support/save_state_writer.h"

using namespace questmoor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing::MemoryFileSystem disk;
  disk.put("game.sav", std::vector<std::uint8_t>(data, data + size));

  {
    SaveStateFile file = SaveStateFile::open(disk, "game.sav", Creation::refuseMissing);
    Party party;
    loadSaveState(file, party);
    testing::writeSaveState(file, party);
  }

  std::vector<std::uint8_t> expected(data, data + size);
  if (expected.size() < saveStateExtent) expected.resize(saveStateExtent, 0);
  if (disk.bytes("game.sav") != expected) std::abort();
  return 0;
}

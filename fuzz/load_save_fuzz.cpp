// Fuzzes a load followed by a save without an edit: whatever bytes the file holds, the save gives
// them back unchanged (a file shorter than the last field grows to it with zeros) and nothing else;
// and, as the editor loads it, a file cut short afterwards and saved over gets the whole state back
// as loaded, while a file in another format is refused and left as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "common/failure.h"
#include "party/edit_session.h"
#include "party/party.h"
#include "save_state/file_format.h"
#include "save_state/loaded_save_state.h"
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

  const std::vector<std::uint8_t> original(data, data + size);
  disk.put("game.sav", original);
  Party party;
  std::optional<LoadedSaveState> state;
  try {
    state.emplace(LoadedSaveState::load(disk, "game.sav", party, Creation::refuseMissing));
  } catch (const OtherFormatRefused&) {
    // The one failure a load from memory can give: a file in another format, left as it was.
    // Any other Failure escapes, and the fuzzer reports it.
    if (disk.bytes("game.sav") != original) std::abort();
    return 0;
  }
  // Another program cuts the file short (the first byte says where), and the player saves over it.
  const std::size_t cut = size == 0 ? 0 : (data[0] * size) / 256;
  disk.rewrite("game.sav", std::vector<std::uint8_t>(data, data + cut));
  EditSession session(party);
  state->saveOverFileAtName(session.party(),
                            [&](const FileValues& values) { session.takeFileValues(values); });
  if (disk.bytes("game.sav") != expected) std::abort();
  return 0;
}

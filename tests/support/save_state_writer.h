// A save with no look at the file first, for the tests and fuzz targets that write a party into a
// file they made themselves (the editor always looks before it writes).
#pragma once

#include <cstdint>
#include <vector>

#include "save_state/prepared_save.h"
#include "save_state/save_state_codec.h"
#include "save_state/save_state_file.h"

namespace questmoor::testing {

// Writes every field of all twelve slots and the gold, and gives the image written. Throws a
// Failure.
inline std::vector<std::uint8_t> writeSaveState(SaveStateFile& file, const Party& party) {
  std::vector<std::uint8_t> image = encodeParty(party);
  PreparedSave save(file);
  save.commit(image);
  return image;
}

}  // namespace questmoor::testing

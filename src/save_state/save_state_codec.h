// Filling the party from a save-state file, and writing it back in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "party/field_ref.h"
#include "party/party.h"
#include "save_state/save_state_file.h"

namespace questmoor {

// One field's value as its bytes in the file (little-endian numbers; a name as its codes, an
// untouched one as the codes it was loaded with), and back. The bytes are the field's run.
void encodeField(const Party& party, FieldRef field, std::span<std::uint8_t> bytes);
void decodeField(std::span<const std::uint8_t> bytes, FieldRef field, Party& party);

// The party's values as the file's bytes, indexed by file offset (0 up to the end of the gold);
// only the bytes of fields are meaningful.
std::vector<std::uint8_t> encodeParty(const Party& party);
// The party from file bytes indexed by offset (at least up to the end of the gold).
void decodeParty(const std::vector<std::uint8_t>& image, Party& party);

// The bytes of every field as the file holds them now, indexed by offset. Throws a Failure.
std::vector<std::uint8_t> readFieldImage(const SaveStateFile& file);

// Reads every field of all twelve slots and the gold. Throws a Failure.
// Gives the field bytes read (the image the file had, for the checks before a save). The one way a
// party is loaded: the program, the tests and the fuzz target all come through here.
std::vector<std::uint8_t> loadSaveState(const SaveStateFile& file, Party& party);

}  // namespace questmoor

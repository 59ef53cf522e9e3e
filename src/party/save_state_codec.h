// Filling the party from a save-state file, and writing it back in place.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "party/party.h"
#include "party/save_state_file.h"

namespace questmoor {

// The party's values as the file's bytes, indexed by file offset (0 up to the end of the gold);
// only the bytes of fields are meaningful.
std::vector<std::uint8_t> encodeParty(const Party& party);
// The party from file bytes indexed by offset (at least up to the end of the gold).
void decodeParty(const std::vector<std::uint8_t>& image, Party& party);

// The bytes of every field as the file holds them now, indexed by offset. Throws a Failure.
std::vector<std::uint8_t> readFieldImage(const SaveStateFile& file);
// Two images hold the same bytes in every field.
bool sameFieldBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

// Reads every field of all twelve slots and the gold. Throws a Failure.
// Gives the field bytes read (the image the file had, for the checks before a save). The one way a
// party is loaded: the program, the tests and the fuzz target all come through here.
std::vector<std::uint8_t> loadSaveState(const SaveStateFile& file, Party& party);

// Given the field bytes the file holds just before the first write: true to go on.
using FieldCheck = std::function<bool(const std::vector<std::uint8_t>& fieldsOnDisk)>;

// Writes every field of all twelve slots and the gold, syncs and reads them back, and gives the
// image written. The file is first made ready (lengthened, its blocks taken, the file-size limit
// checked); then stillAsLoaded, when given, sees its field bytes, and when it says no nothing is
// written (a lengthening is undone) and nothing is given back. Throws a Failure, the party left
// as it was, when anything goes wrong; returns an image only after a checked save.
std::optional<std::vector<std::uint8_t>> writeSaveState(SaveStateFile& file, const Party& party,
                                                        const FieldCheck& stillAsLoaded = {});

}  // namespace questmoor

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

// A three-way merge of field images: each field (a number, a name, one item slot, the gold) the
// party changed since the base gets the party's bytes, every other field the file's. Below
// fileSize the file holds bytes of its own; a field past it (a file cut short, or created again)
// gets the party's bytes, as there is nothing of the file's to keep.
struct MergedFields {
  std::vector<std::uint8_t> image;
  std::vector<bool> fromFile;  // per offset: the byte is the file's, not the party's
};
MergedFields mergeFields(const std::vector<std::uint8_t>& base,
                         const std::vector<std::uint8_t>& party,
                         const std::vector<std::uint8_t>& file, std::size_t fileSize);
// The fields whose bytes `take` marks, from the image into the party; the others left as they are.
void decodeFields(const std::vector<std::uint8_t>& image, const std::vector<bool>& take,
                  Party& party);

// A save in two phases. Preparing makes the file ready for the fields (lengthened to the last
// one, the disk blocks under them taken) without changing a field byte; then the caller looks at
// the file (look, the last step before the first field byte) and either commits (writes the
// fields, syncs and reads them back) or abandons (the lengthening undone, nothing written).
class PreparedSave {
 public:
  // Throws a Failure, with the lengthening undone, when the file cannot be made ready.
  explicit PreparedSave(SaveStateFile& file);
  PreparedSave(const PreparedSave&) = delete;
  PreparedSave& operator=(const PreparedSave&) = delete;
  // A save that is neither committed nor abandoned (a Failure on its way) is abandoned.
  ~PreparedSave();

  // The field bytes the file holds now, and its size before the save lengthened it.
  std::vector<std::uint8_t> fieldsOnDiskNow() const;
  std::size_t sizeBefore() const { return sizeBefore_; }
  // Writes the fields of the image, syncs and reads them back. Throws a Failure (the file then
  // keeps its new length: fields may hold the image's bytes).
  void commit(const std::vector<std::uint8_t>& image);
  // Nothing was written: the file goes back to its size.
  void abandon();

 private:
  SaveStateFile& file_;
  std::size_t sizeBefore_ = 0;
  bool open_ = true;  // neither committed nor abandoned yet
};

// Writes every field of all twelve slots and the gold with no look at the file first, and gives
// the image written. Throws a Failure.
std::vector<std::uint8_t> writeSaveState(SaveStateFile& file, const Party& party);

}  // namespace questmoor

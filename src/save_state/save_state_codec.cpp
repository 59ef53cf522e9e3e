// Turning the party into file bytes and back, through the one layout table.
#include "save_state/save_state_codec.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "common/failure.h"
#include "party/field_ref.h"
#include "party/name_codes.h"
#include "save_state/save_state_layout.h"

namespace questmoor {
namespace {

// Load reads spans that may include a few unused bytes between fields: two reads instead of dozens.
constexpr std::size_t readGapAllowance = 1024;

std::uint32_t readNumber(const std::vector<std::uint8_t>& image, std::size_t offset,
                         std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = (value << 8) | image[offset + i];
  return value;
}

void writeNumber(std::vector<std::uint8_t>& image, std::size_t offset, std::size_t width,
                 std::uint32_t value) {
  for (std::size_t i = 0; i < width; ++i)
    image[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// An untouched name goes back as the codes it was loaded with; an edited one as its characters'
// codes, keeping the loaded codes past the end of a shorter text.
NameCodes nameCodesOf(const PartyMember& member) {
  NameCodes codes = member.loadedNameCodes;
  if (member.name == decodeName(member.loadedNameCodes)) return codes;
  for (int position = 1; position <= nameLength; ++position) {
    if (const auto code = encodeName(member.name, position)) {
      codes[static_cast<std::size_t>(position - 1)] = *code;
    }
  }
  return codes;
}

// Calls unit(offset, width) for each field as the player edits it: a number, a name, one item
// slot, the gold.
template <typename Unit>
void forEachFieldUnit(const Unit& unit) {
  for (MemberSlot slot = firstSlot; slot <= lastSlot; ++slot) {
    for (const auto& entry : saveStateLayout) {
      const std::size_t offset = offsetOf(entry.field, slot);
      if (entry.field == Field::items) {
        for (std::size_t i = 0; i < entry.width; ++i) unit(offset + i, std::size_t{1});
      } else {
        unit(offset, entry.width);
      }
    }
  }
  unit(goldOffset, goldWidth);
}

}  // namespace

std::vector<std::uint8_t> encodeParty(const Party& party) {
  std::vector<std::uint8_t> image(saveStateExtent, 0);
  for (MemberSlot slot = firstSlot; slot <= lastSlot; ++slot) {
    const PartyMember& member = party.member(slot);
    for (const auto& entry : saveStateLayout) {
      const std::size_t offset = offsetOf(entry.field, slot);
      if (entry.field == Field::name) {
        const auto codes = nameCodesOf(member);
        std::copy(codes.begin(), codes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
      } else if (entry.field == Field::items) {
        std::copy(member.items.begin(), member.items.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(offset));
      } else {
        writeNumber(image, offset, entry.width,
                    std::get<std::uint32_t>(FieldRef::member(slot, entry.field).read(party)));
      }
    }
  }
  writeNumber(image, goldOffset, goldWidth, party.gold);
  return image;
}

void decodeParty(const std::vector<std::uint8_t>& image, Party& party) {
  for (MemberSlot slot = firstSlot; slot <= lastSlot; ++slot) {
    PartyMember& member = party.member(slot);
    for (const auto& entry : saveStateLayout) {
      const std::size_t offset = offsetOf(entry.field, slot);
      const auto bytes = std::span(image).subspan(offset, entry.width);
      if (entry.field == Field::name) {
        std::copy(bytes.begin(), bytes.end(), member.loadedNameCodes.begin());
        member.name = decodeName(member.loadedNameCodes);
      } else if (entry.field == Field::items) {
        std::copy(bytes.begin(), bytes.end(), member.items.begin());
      } else {
        FieldRef::member(slot, entry.field).write(party, readNumber(image, offset, entry.width));
      }
    }
  }
  party.gold = static_cast<std::uint16_t>(readNumber(image, goldOffset, goldWidth));
}

std::vector<std::uint8_t> readFieldImage(const SaveStateFile& file) {
  std::vector<std::uint8_t> image(saveStateExtent, 0);
  for (const ByteRun& run : fieldRuns(readGapAllowance)) {
    const auto bytes = file.readRange(run.offset, run.length);
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(run.offset));
  }
  return image;
}

std::vector<std::uint8_t> loadSaveState(const SaveStateFile& file, Party& party) {
  std::vector<std::uint8_t> image = readFieldImage(file);
  Party loadedParty;
  decodeParty(image, loadedParty);
  party = loadedParty;  // only once every read went through
  return image;
}

MergedFields mergeFields(const std::vector<std::uint8_t>& base,
                         const std::vector<std::uint8_t>& party,
                         const std::vector<std::uint8_t>& file, std::size_t fileSize) {
  MergedFields merged{party, std::vector<bool>(party.size(), false)};
  forEachFieldUnit([&](std::size_t offset, std::size_t width) {
    const auto from = static_cast<std::ptrdiff_t>(offset);
    const auto to = from + static_cast<std::ptrdiff_t>(width);
    const bool partyChanged =
        !std::equal(party.begin() + from, party.begin() + to, base.begin() + from);
    if (partyChanged || offset + width > fileSize) return;
    std::copy(file.begin() + from, file.begin() + to, merged.image.begin() + from);
    std::fill(merged.fromFile.begin() + from, merged.fromFile.begin() + to, true);
  });
  return merged;
}

void decodeFields(const std::vector<std::uint8_t>& image, const std::vector<bool>& take,
                  Party& party) {
  for (MemberSlot slot = firstSlot; slot <= lastSlot; ++slot) {
    PartyMember& member = party.member(slot);
    for (const auto& entry : saveStateLayout) {
      const std::size_t offset = offsetOf(entry.field, slot);
      if (entry.field == Field::items) {
        for (std::size_t i = 0; i < member.items.size(); ++i) {
          if (take[offset + i]) member.items[i] = image[offset + i];
        }
        continue;
      }
      if (!take[offset]) continue;
      if (entry.field == Field::name) {
        const auto codes = std::span(image).subspan(offset, entry.width);
        std::copy(codes.begin(), codes.end(), member.loadedNameCodes.begin());
        member.name = decodeName(member.loadedNameCodes);
      } else {
        FieldRef::member(slot, entry.field).write(party, readNumber(image, offset, entry.width));
      }
    }
  }
  if (take[goldOffset])
    party.gold = static_cast<std::uint16_t>(readNumber(image, goldOffset, goldWidth));
}

PreparedSave::PreparedSave(SaveStateFile& file) : file_(file) {
  sizeBefore_ = file_.makeRoomFor(saveStateExtent);
  try {
    // Every block under the bytes to be written is taken now, so a full disk stops the save
    // here, before any field changes, in a sparse file too.
    for (const ByteRun& span : fieldRuns(readGapAllowance))
      file_.takeBlocks(span.offset, span.length);
  } catch (const Failure&) {
    abandon();
    throw;
  }
}

PreparedSave::~PreparedSave() {
  if (open_) abandon();
}

std::vector<std::uint8_t> PreparedSave::fieldsOnDiskNow() const {
  return readFieldImage(file_);
}

void PreparedSave::abandon() {
  open_ = false;
  if (sizeBefore_ < saveStateExtent) file_.truncateTo(sizeBefore_);
}

void PreparedSave::commit(const std::vector<std::uint8_t>& image) {
  // From the first field byte on, the lengthening stays: the fields past the old end may hold
  // what this save wrote.
  open_ = false;
  const auto fieldBytes = [&](const ByteRun& run) {
    return std::span(image).subspan(run.offset, run.length);
  };
  for (const ByteRun& run : fieldRuns(0)) file_.write(run.offset, fieldBytes(run));
  file_.sync();
  // Read back what the disk now holds, not what the page cache remembers: a device that
  // swallows writes must not pass for a save.
  SaveStateFile reader = file_.forReadBack();
  for (const ByteRun& span : fieldRuns(readGapAllowance)) {
    const auto stored = reader.readExisting(span.offset, span.length);
    for (const ByteRun& run : fieldRuns(0)) {
      if (run.offset < span.offset || run.end() > span.end()) continue;
      const auto expected = fieldBytes(run);
      if (!std::equal(expected.begin(), expected.end(),
                      stored.begin() + static_cast<std::ptrdiff_t>(run.offset - span.offset))) {
        throw Failure(message::deviceIoError);
      }
    }
  }
  // A file system that stores the file when it is closed fails here, after a write, a sync and
  // a read-back that all went through: the save is not done until both are let go of.
  reader.close();
  file_.close();
}

}  // namespace questmoor

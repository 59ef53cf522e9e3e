// Turning the party into file bytes and back, field by field along the one walk of the layout.
#include "save_state/save_state_codec.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "party/field_ref.h"
#include "party/name_codes.h"
#include "save_state/save_state_layout.h"

namespace questmoor {
namespace {

std::uint32_t readNumber(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

void writeNumber(std::span<std::uint8_t> bytes, std::uint32_t value) {
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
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

}  // namespace

void encodeField(const Party& party, FieldRef field, std::span<std::uint8_t> bytes) {
  if (field.kind().holds == Holds::name) {
    const NameCodes codes = nameCodesOf(party.member(*field.owner()));
    std::copy(codes.begin(), codes.end(), bytes.begin());
    return;
  }
  writeNumber(bytes, std::get<std::uint32_t>(field.read(party)));
}

void decodeField(std::span<const std::uint8_t> bytes, FieldRef field, Party& party) {
  if (field.kind().holds == Holds::name) {
    PartyMember& member = party.member(*field.owner());
    std::copy(bytes.begin(), bytes.end(), member.loadedNameCodes.begin());
    member.name = decodeName(member.loadedNameCodes);
    return;
  }
  field.write(party, readNumber(bytes));
}

std::vector<std::uint8_t> encodeParty(const Party& party) {
  std::vector<std::uint8_t> image(saveStateExtent, 0);
  forEachFieldUnit([&](FieldRef field, ByteRun run) {
    encodeField(party, field, std::span(image).subspan(run.offset, run.length));
  });
  return image;
}

void decodeParty(const std::vector<std::uint8_t>& image, Party& party) {
  forEachFieldUnit([&](FieldRef field, ByteRun run) {
    decodeField(std::span(image).subspan(run.offset, run.length), field, party);
  });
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

}  // namespace questmoor

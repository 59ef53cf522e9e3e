// Loading a save state into the party and writing it back, on fixture files made byte by byte.
#include "save_state/save_state_codec.h"

#include <gtest/gtest.h>

#include <random>

#include "common/failure.h"
#include "save_state/save_state_layout.h"
#include "support/native_files.h"
#include "support/save_state_writer.h"
#include "support/temp_dir.h"

namespace questmoor {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
using Bytes = std::vector<std::uint8_t>;

// Builds save files as plain byte vectors, loads them into a Party through loadSaveState, and
// compares either the parsed members or the bytes on disk after testing::writeSaveState. Field
// offsets are written as literals rather than taken from offsetOf, so an error in the layout
// cannot cancel itself out. The write tests open one SaveStateFile, load from it and then write to
// it, in that order. put overwrites in place and zero-fills a vector that is too short, but never
// shortens one.
void put(Bytes& bytes, std::size_t offset, std::initializer_list<std::uint8_t> values) {
  if (bytes.size() < offset + values.size()) bytes.resize(offset + values.size(), 0);
  std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The distribution draws int because the standard does not allow one-byte integer types there; 0
// to 255 then fits the narrowing cast.
Bytes randomBytes(std::mt19937& random, std::size_t length) {
  Bytes bytes(length);
  std::uniform_int_distribution<int> byte(0, 255);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
  return bytes;
}

struct Loaded {
  Party party;
};

Loaded loadFile(const std::filesystem::path& path) {
  Loaded loaded;
  const SaveStateFile file =
      SaveStateFile::open(testing::nativeFiles(), path.string(), Creation::createMissing);
  loadSaveState(file, loaded.party);
  return loaded;
}

TEST(LoadSaveState, ReadsEveryKindOfFieldFromBothBlocks) {
  TempDir dir;
  Bytes bytes(10174, 0);
  // Numbers are stored low byte first: E7 03 is 0x03E7 = 999, and the three experience bytes 7F 96
  // 98 are 0x98967F = 9999999.
  put(bytes, 10012, {0xE7, 0x03});        // slot 1 current HP 999
  put(bytes, 10022, {0xFF, 0xFF});        // slot 2 maximum HP 65535
  // The top bit is set here and in the other 32768 values, so a reader that went through a signed
  // 16-bit type would come out with a wrong number.
  put(bytes, 10032, {0x00, 0x80});        // slot 3 current MP 32768
  put(bytes, 10052, {0x7F, 0x96, 0x98});  // slot 1 experience 9999999
  put(bytes, 10055, {0x00, 0x80, 0x00});  // slot 2 experience 32768
  put(bytes, 451, {0xFF, 0xFF, 0xFF});    // slot 12 experience 16777215
  put(bytes, 9991, {17});                 // slot 4 strength
  put(bytes, 230, {200});                 // slot 5 strength
  put(bytes, 295, {23});                  // slot 10 sex/class, a code without a label
  put(bytes, 538, {0x26, 0x19, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F});    // slot 7 "Bo"
  // Code 0x3F is a space and is kept, while the zeros after the A add nothing: slot 1 loads as one
  // character, slot 2 as eight.
  put(bytes, 10076, {0x25, 0, 0, 0, 0, 0, 0, 0});                       // slot 1 "A"
  put(bytes, 10084, {0x25, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F});  // slot 2 "A" + 7 spaces
  put(bytes, 674, {1, 9, 127, 128, 205, 254, 255, 0});                  // slot 12 items
  put(bytes, 10172, {0x00, 0x80});                                      // gold 32768
  writeBytes(dir.file("game.sav"), bytes);

  const Loaded loaded = loadFile(dir.file("game.sav"));
  const Party& party = loaded.party;
  EXPECT_EQ(party.member(1).currentHp, 999);
  EXPECT_EQ(party.member(2).maximumHp, 65535);
  EXPECT_EQ(party.member(3).currentMp, 32768);
  EXPECT_EQ(party.member(1).experience, 9999999u);
  EXPECT_EQ(party.member(2).experience, 32768u);
  EXPECT_EQ(party.member(12).experience, 16777215u);
  EXPECT_EQ(party.member(4).strength, 17);
  EXPECT_EQ(party.member(5).strength, 200);
  EXPECT_EQ(party.member(10).sexClass, 23);
  EXPECT_EQ(party.member(7).name, "Bo      ");
  EXPECT_EQ(party.member(1).name, "A");
  EXPECT_EQ(party.member(2).name, "A       ");
  EXPECT_EQ(party.member(12).items,
            (std::array<std::uint8_t, 8>{1, 9, 127, 128, 205, 254, 255, 0}));
  EXPECT_EQ(party.gold, 32768);
  EXPECT_EQ(party.member(3).name, "");
}

TEST(LoadSaveState, EmptyFileLoadsAsEmptyParty) {
  TempDir dir;
  writeBytes(dir.file("empty.sav"), {});
  const Loaded loaded = loadFile(dir.file("empty.sav"));
  EXPECT_EQ(loaded.party.gold, 0);
  for (MemberSlot slot = firstSlot; slot <= lastSlot; ++slot) {
    const PartyMember& m = loaded.party.member(slot);
    EXPECT_EQ(m.name, "");
    EXPECT_EQ(m.sexClass, 0);
    EXPECT_EQ(m.experience, 0u);
    EXPECT_EQ(m.maximumMp, 0);
    EXPECT_EQ(m.items, (std::array<std::uint8_t, 8>{}));
  }
  EXPECT_EQ(readBytes(dir.file("empty.sav")).size(), 0u) << "loading must not write";
}

TEST(WriteSaveState, ChangesExactlyTheEditedFieldBytes) {
  TempDir dir;
  std::mt19937 random(7);
  // The file runs 826 bytes past the last field, and random content makes a stray write in a gap
  // or in that tail very likely to show.
  const Bytes original = randomBytes(random, 11000);
  writeBytes(dir.file("game.sav"), original);

  SaveStateFile file = SaveStateFile::open(testing::nativeFiles(), dir.file("game.sav").string(),
                                           Creation::createMissing);
  Party party;
  loadSaveState(file, party);
  party.member(7).name = "Bo      ";
  party.member(5).strength = 99;
  party.member(12).experience = 9999999;
  // The two bytes of 0x0123 differ, so a swapped byte order would be caught at 356, which is 354 +
  // (6 - 5) x 2.
  party.member(6).currentMp = 0x0123;
  party.member(1).items[2] = 9;
  party.gold = 256;
  testing::writeSaveState(file, party);

  Bytes expected = original;
  put(expected, 538, {0x26, 0x19, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F});
  put(expected, 230, {99});
  put(expected, 451, {0x7F, 0x96, 0x98});
  put(expected, 356, {0x23, 0x01});
  put(expected, 10110, {9});
  put(expected, 10172, {0x00, 0x01});
  // The SaveStateFile is still in scope here, so the save has to be visible to a second reader
  // without waiting for its destructor.
  EXPECT_EQ(readBytes(dir.file("game.sav")), expected);
}

TEST(WriteSaveState, LoadThenSaveGivesBackTheSameBytes) {
  TempDir dir;
  std::mt19937 random(20261222);
  std::uniform_int_distribution<std::size_t> length(0, 12000);
  for (int round = 0; round < 300; ++round) {
    // Round 0 pins the empty file; the other lengths can fall on both sides of saveStateExtent and
    // may cut a field in two.
    const std::size_t size = round == 0 ? 0 : length(random);
    Bytes original = randomBytes(random, size);
    // Now and then a name with codes that have no display character, or an empty one.
    if (size >= 600 && round % 3 == 0) put(original, 522, {0x25, 0x00, 0xFF, 0x26, 0x40, 0, 0, 0});
    const auto path = dir.file("round.sav");
    writeBytes(path, original);
    {
      SaveStateFile file =
          SaveStateFile::open(testing::nativeFiles(), path.string(), Creation::createMissing);
      Party party;
      loadSaveState(file, party);
      testing::writeSaveState(file, party);
    }
    Bytes expected = original;
    // A save extends a short file with zeros up to saveStateExtent even when no field was edited,
    // and leaves a longer one at its length.
    if (expected.size() < saveStateExtent) expected.resize(saveStateExtent, 0);
    ASSERT_EQ(readBytes(path), expected) << "round " << round << ", " << size << " bytes";
  }
}

}  // namespace
}  // namespace questmoor

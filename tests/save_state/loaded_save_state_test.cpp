// The check against the file on disk before a save, and saving over a file that changed.
#include "save_state/loaded_save_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/failure.h"
#include "party/edit_session.h"
#include "save_state/save_state_layout.h"
#include "support/native_files.h"
#include "support/temp_dir.h"

namespace questmoor {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

std::vector<std::uint8_t> pattern(std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(saveStateExtent + 20);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return bytes;
}

// Saves over the file at the name as the menu does: the session takes the file's values.
void saveOver(LoadedSaveState& state, EditSession& session) {
  state.saveOverFileAtName(session.party(),
                           [&](const FileValues& values) { session.takeFileValues(values); });
}

TEST(LoadedSaveState, SeesEveryWayAnotherProgramChangesTheFile) {
  struct Case {
    std::string how;
    std::function<void(const std::filesystem::path&)> change;
    bool unchanged;
  };
  const Case cases[] = {
      {"nothing happens", [](const auto&) {}, true},
      {"a byte outside the fields is rewritten",
       [](const auto& p) {
         auto b = readBytes(p);
         b[238] ^= 1;
         writeBytes(p, b);
       },
       true},
      {"the file grows",
       [](const auto& p) {
         auto b = readBytes(p);
         b.push_back(1);
         writeBytes(p, b);
       },
       true},
      {"a new file is renamed over it",
       [](const auto& p) {
         writeBytes(p.string() + ".new", pattern(1));
         std::filesystem::rename(p.string() + ".new", p);
       },
       false},
      {"a field byte is rewritten in place",
       [](const auto& p) {
         auto b = readBytes(p);
         b[offsetOf(Field::luck, 9)] ^= 1;
         writeBytes(p, b);
       },
       false},
      {"the gold is rewritten in place",
       [](const auto& p) {
         auto b = readBytes(p);
         b[goldOffset + 1] ^= 1;
         writeBytes(p, b);
       },
       false},
      {"the file is truncated", [](const auto& p) { std::filesystem::resize_file(p, 9000); },
       false},
      {"the file is deleted", [](const auto& p) { std::filesystem::remove(p); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TempDir dir;
    const auto path = dir.file("game.sav");
    writeBytes(path, pattern(0));
    Party party;
    const LoadedSaveState state = LoadedSaveState::load(testing::nativeFiles(), path.string(),
                                                        party, Creation::createMissing);
    c.change(path);
    EXPECT_EQ(state.unchangedOnDisk(), c.unchanged);
  }
}

TEST(LoadedSaveState, AfterASaveTheWrittenBytesAreTheBaseline) {
  TempDir dir;
  const auto path = dir.file("short.sav");
  writeBytes(path, {1, 2, 3});
  Party party;
  LoadedSaveState state =
      LoadedSaveState::load(testing::nativeFiles(), path.string(), party, Creation::createMissing);
  party.member(6).strength = 200;
  ASSERT_EQ(state.save(party).outcome, SaveOutcome::saved);
  const auto saved = readBytes(path);
  ASSERT_EQ(saved.size(), saveStateExtent) << "the file grew to the last field";
  EXPECT_EQ(saved[offsetOf(Field::strength, 6)], 200) << "and holds what was saved";
  EXPECT_TRUE(state.unchangedOnDisk()) << "what was saved is the baseline";
  party.member(6).strength = 201;
  EXPECT_TRUE(state.unchangedOnDisk()) << "an edit in memory is not a change on disk";
}

TEST(LoadedSaveState, SavingOverTheFileAtTheNameWritesThatFile) {
  TempDir dir;
  const auto path = dir.file("game.sav");
  writeBytes(path, pattern(0));
  Party party;
  LoadedSaveState state =
      LoadedSaveState::load(testing::nativeFiles(), path.string(), party, Creation::createMissing);
  EditSession session(party);
  session.change(2, FieldRef::member(2, Field::luck), 77u);
  const auto newer = pattern(5);
  writeBytes(path.string() + ".new", newer);
  std::filesystem::rename(path.string() + ".new", path);
  ASSERT_FALSE(state.unchangedOnDisk());
  saveOver(state, session);
  auto expected = newer;
  const auto written = readBytes(path);
  for (const ByteRun& run : fieldRuns(0)) {
    for (std::size_t i = run.offset; i < run.end(); ++i) expected[i] = written[i];
  }
  EXPECT_EQ(written, expected) << "only the fields of the new file changed";
  EXPECT_EQ(written[offsetOf(Field::luck, 2)], 77);
  EXPECT_TRUE(state.unchangedOnDisk()) << "that file is the open one from then on";
}

// Saving over a file another program changed: the player's changes go into the file as it is
// now. Fields the player left alone keep the other program's values (and the party takes them),
// a field both changed gets the player's, and bytes outside the fields stay the file's.
TEST(LoadedSaveState, SavingOverKeepsWhatTheOtherProgramWroteForFieldsLeftAlone) {
  for (const bool renamedOver : {false, true}) {
    SCOPED_TRACE(renamedOver ? "a new file renamed over it" : "rewritten in place");
    TempDir dir;
    const auto path = dir.file("game.sav");
    writeBytes(path, pattern(0));
    Party loadedParty;
    LoadedSaveState state = LoadedSaveState::load(testing::nativeFiles(), path.string(),
                                                  loadedParty, Creation::createMissing);
    const Party loaded = loadedParty;
    EditSession session(loadedParty);
    session.change(2, FieldRef::member(2, Field::luck), 77u);           // the player's only
    session.change(3, FieldRef::member(3, Field::maximumHp), 0x0302u);  // both change it
    session.change(9, FieldRef::item(9, 5), 200u);                      // one item slot of nine's
    session.change(1, FieldRef::gold(), 0x4321u);                       // both change it
    auto newer = readBytes(path);
    newer[offsetOf(Field::agility, 2)] = 65;       // untouched member field
    newer[offsetOf(Field::maximumHp, 3)] ^= 0x40;  // both change it
    newer[offsetOf(Field::maximumHp, 3) + 1] ^= 0x40;
    newer[offsetOf(Field::items, 9) + 5] = 17;  // the next item slot
    newer[offsetOf(Field::name, 11)] = 0x26;    // another member's name
    newer[goldOffset] ^= 0x10;                  // both change it
    newer[238] ^= 0xFF;                         // outside the fields
    if (renamedOver) {
      writeBytes(path.string() + ".new", newer);
      std::filesystem::rename(path.string() + ".new", path);
    } else {
      writeBytes(path, newer);
    }
    ASSERT_FALSE(state.unchangedOnDisk());
    saveOver(state, session);
    const Party& party = session.party();

    auto expected = newer;
    expected[offsetOf(Field::luck, 2)] = 77;
    expected[offsetOf(Field::maximumHp, 3)] = 0x02;
    expected[offsetOf(Field::maximumHp, 3) + 1] = 0x03;
    expected[offsetOf(Field::items, 9) + 4] = 200;
    expected[goldOffset] = 0x21;
    expected[goldOffset + 1] = 0x43;
    EXPECT_EQ(readBytes(path), expected) << "every byte of the file";
    EXPECT_EQ(party.member(2).agility, 65) << "the sheet shows the other program's values";
    EXPECT_EQ(party.member(9).items[5], 17);
    EXPECT_NE(party.member(11).name, loaded.member(11).name);
    EXPECT_EQ(party.member(2).luck, 77) << "and the player's own";
    EXPECT_EQ(party.gold, 0x4321);
    EXPECT_TRUE(state.unchangedOnDisk()) << "the file as saved is the baseline";
    ASSERT_EQ(state.save(party).outcome, SaveOutcome::saved);
    EXPECT_EQ(readBytes(path), expected) << "a save after it writes the same";
  }
}

TEST(LoadedSaveState, ADeletedFileIsCreatedAgainWhenSavedOver) {
  TempDir dir;
  const auto path = dir.file("game.sav");
  writeBytes(path, pattern(0));
  Party party;
  LoadedSaveState state =
      LoadedSaveState::load(testing::nativeFiles(), path.string(), party, Creation::createMissing);
  std::filesystem::remove(path);
  EditSession session(party);
  saveOver(state, session);
  ASSERT_TRUE(std::filesystem::exists(path));
  // The new file has no bytes of its own to keep: every field is the party's.
  std::vector<std::uint8_t> expected(saveStateExtent, 0);
  const auto loaded = pattern(0);
  for (const ByteRun& run : fieldRuns(0)) {
    for (std::size_t i = run.offset; i < run.end(); ++i) expected[i] = loaded[i];
  }
  EXPECT_EQ(readBytes(path), expected);
}

}  // namespace
}  // namespace questmoor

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

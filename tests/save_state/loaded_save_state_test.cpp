// The check against the file on disk before a save, and saving over a file that changed.
#include "save_state/loaded_save_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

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

// Two seeds that differ give files that differ at every offset: byte 10 is 70 for seed 0 and 75
// for seed 5. So a file swapped for one of another seed differs in every field. The 20 bytes past
// the last field are a tail that a save must keep and that a test can cut.
std::vector<std::uint8_t> pattern(std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(saveStateExtent + 20);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return bytes;
}

// The bytes of base with every field's bytes taken from fields.
std::vector<std::uint8_t> withFieldsOf(std::vector<std::uint8_t> base,
                                       const std::vector<std::uint8_t>& fields) {
  // Both vectors must reach the end of the last field, as the indexing is unchecked.
  for (const ByteRun& run : fieldRuns(0)) {
    for (std::size_t i = run.offset; i < run.end(); ++i) base[i] = fields[i];
  }
  return base;
}

// A save file of these bytes in a folder of its own, loaded into a party as the editor loads it.
struct LoadedFile {
  // The bytes go to disk before the load, which is why state is an optional filled in the body and
  // not in the initializer list. path is built from dir, so dir must stay declared first.
  explicit LoadedFile(const std::vector<std::uint8_t>& bytes, const char* name = "game.sav")
      : path(dir.file(name)) {
    writeBytes(path, bytes);
    state.emplace(LoadedSaveState::load(testing::nativeFiles(), path.string(), party,
                                        Creation::createMissing));
  }
  TempDir dir;
  std::filesystem::path path;
  Party party;
  std::optional<LoadedSaveState> state;
};

// Saves over the file at the name as the menu does: the session takes the file's values.
void saveOver(LoadedSaveState& state, EditSession& session) {
  // The callback hands the values found in the file to the session while the save is under way, so
  // session must outlive the call.
  state.saveOverFileAtName(session.party(),
                           [&](const FileValues& values) { session.takeFileValues(values); });
}

// Each case changes the file behind a loaded state, and unchanged is the answer then expected of
// unchangedOnDisk. Only field bytes and a loss of length count: other bytes may differ and the
// file may grow.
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
         // Flipping a bit changes the byte whatever it held, here 130 to 131, so the case can't
         // pass because nothing was written.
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
         // Seed 1 makes each byte one more than the loaded one, modulo 256, so the fields at the
         // name differ from those loaded.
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
      {"the file is cut short after the last field, every field intact",
       [](const auto& p) { std::filesystem::resize_file(p, saveStateExtent + 1); }, false},
      {"the file is deleted", [](const auto& p) { std::filesystem::remove(p); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // A fresh file and load for each case, so no change carries over to the next.
    LoadedFile file(pattern(0));
    c.change(file.path);
    EXPECT_EQ(file.state->unchangedOnDisk(), c.unchanged);
  }
}

TEST(LoadedSaveState, AfterASaveTheWrittenBytesAreTheBaseline) {
  LoadedFile file({1, 2, 3}, "short.sav");
  file.party.member(6).strength = 200;
  ASSERT_EQ(file.state->save(file.party).outcome, SaveOutcome::saved);
  const auto saved = readBytes(file.path);
  ASSERT_EQ(saved.size(), saveStateExtent) << "the file grew to the last field";
  EXPECT_EQ(saved[offsetOf(Field::strength, 6)], 200) << "and holds what was saved";
  EXPECT_TRUE(file.state->unchangedOnDisk()) << "what was saved is the baseline";
  file.party.member(6).strength = 201;
  EXPECT_TRUE(file.state->unchangedOnDisk()) << "an edit in memory is not a change on disk";
}

TEST(LoadedSaveState, SavingOverTheFileAtTheNameWritesThatFile) {
  LoadedFile file(pattern(0));
  EditSession session(file.party);
  // The edit is made before the file is replaced, so the save has to carry it over into a file the
  // session has never seen.
  session.change(2, FieldRef::member(2, Field::luck), 77u);
  const auto newer = pattern(5);
  writeBytes(file.path.string() + ".new", newer);
  std::filesystem::rename(file.path.string() + ".new", file.path);
  ASSERT_FALSE(file.state->unchangedOnDisk());
  saveOver(*file.state, session);
  const auto written = readBytes(file.path);
  // Putting the written fields into the newer bytes must give back the written file, which proves
  // that every byte outside the fields is the newer file's. It says nothing of the fields
  // themselves, so the luck is checked on its own.
  EXPECT_EQ(written, withFieldsOf(newer, written)) << "only the fields of the new file changed";
  EXPECT_EQ(written[offsetOf(Field::luck, 2)], 77);
  EXPECT_TRUE(file.state->unchangedOnDisk()) << "that file is the open one from then on";
}

TEST(LoadedSaveState, ADeletedFileIsCreatedAgainWhenSavedOver) {
  LoadedFile file(pattern(0));
  std::filesystem::remove(file.path);
  EditSession session(file.party);
  saveOver(*file.state, session);
  ASSERT_TRUE(std::filesystem::exists(file.path));
  // The new file has no bytes of its own to keep: the whole save state as loaded goes back,
  // every field the party's, its length too.
  EXPECT_EQ(readBytes(file.path), pattern(0));
}

}  // namespace
}  // namespace questmoor

// The check against the file on disk before a save, and saving over a file that changed.
#include "party/open_save_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/failure.h"
#include "party/save_state_layout.h"
#include "support/temp_dir.h"

namespace questmoor {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Loads a patterned file, changes it behind the open state's back, and checks what
// unchangedOnDisk() reports and what the two ways of saving write. Loading sets the baseline for
// that check, and a save replaces it. The pattern runs 20 bytes past the last field, so that bytes
// no field owns can be followed too. Two different seeds differ at every offset, so a file made
// from another seed differs in every field.
std::vector<std::uint8_t> pattern(std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(saveStateExtent + 20);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return bytes;
}

TEST(OpenSaveState, SeesEveryWayAnotherProgramChangesTheFile) {
  struct Case {
    std::string how;
    std::function<void(const std::filesystem::path&)> change;
    bool unchanged;
  };
  // Only the field bytes count: a change between them or growth past them passes, while a cut or
  // missing file does not.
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
         // Flipping one bit changes the byte whatever the pattern put there, so the case cannot
         // turn into a rewrite of the same value.
         b[offsetOf(Field::luck, 9)] ^= 1;
         writeBytes(p, b);
       },
       false},
      {"the gold is rewritten in place",
       [](const auto& p) {
         auto b = readBytes(p);
         // The gold's second byte, so a check that looked only at the first byte of a number would
         // fail here.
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
    // The baseline is taken here, so the case's change has to come after the load.
    const OpenSaveState state = OpenSaveState::load(path.string(), party);
    c.change(path);
    EXPECT_EQ(state.unchangedOnDisk(), c.unchanged);
  }
}

TEST(OpenSaveState, AfterASaveTheWrittenBytesAreTheBaseline) {
  TempDir dir;
  const auto path = dir.file("short.sav");
  // Three bytes end long before the last field, so the load has to accept a short file and the
  // save has to extend it.
  writeBytes(path, {1, 2, 3});
  Party party;
  OpenSaveState state = OpenSaveState::load(path.string(), party);
  party.member(6).strength = 200;
  state.save(party);
  EXPECT_TRUE(state.unchangedOnDisk())
      << "the file grew to the last field, and holds what was saved";
  // The check compares the disk with the bytes last saved, not with the party, which is not even
  // passed to it.
  party.member(6).strength = 201;
  EXPECT_TRUE(state.unchangedOnDisk()) << "an edit in memory is not a change on disk";
}

TEST(OpenSaveState, SavingOverTheFileAtTheNameWritesThatFile) {
  TempDir dir;
  const auto path = dir.file("game.sav");
  writeBytes(path, pattern(0));
  Party party;
  OpenSaveState state = OpenSaveState::load(path.string(), party);
  party.member(2).luck = 77;
  const auto newer = pattern(5);
  writeBytes(path.string() + ".new", newer);
  std::filesystem::rename(path.string() + ".new", path);
  ASSERT_FALSE(state.unchangedOnDisk());
  state.saveOverFileAtName(party);
  // Field bytes are copied from the result itself, so the comparison below speaks only of the
  // bytes outside the fields, the 20 trailing ones included. The luck check after it shows that
  // the party's values were written.
  auto expected = newer;
  const auto written = readBytes(path);
  for (const ByteRun& run : fieldRuns(0)) {
    for (std::size_t i = run.offset; i < run.end(); ++i) expected[i] = written[i];
  }
  EXPECT_EQ(written, expected) << "only the fields of the new file changed";
  EXPECT_EQ(written[offsetOf(Field::luck, 2)], 77);
  EXPECT_TRUE(state.unchangedOnDisk()) << "that file is the open one from then on";
}

// With no file left to keep bytes from, the new one ends at the last field: saveStateExtent bytes,
// without the 20 extra ones of the deleted file.
TEST(OpenSaveState, ADeletedFileIsCreatedAgainWhenSavedOver) {
  TempDir dir;
  const auto path = dir.file("game.sav");
  writeBytes(path, pattern(0));
  Party party;
  OpenSaveState state = OpenSaveState::load(path.string(), party);
  std::filesystem::remove(path);
  state.saveOverFileAtName(party);
  // Stops the test here if there is no file, because file_size would throw.
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), saveStateExtent);
}

}  // namespace
}  // namespace questmoor

// A save with a failure at every one of its operations on the file, on every system: the files
// are the system's own, wrapped so that the k-th operation fails with a chosen error (or a read
// comes back short), and each outcome is judged by the message, the party and the file's bytes.
// (The same loop through whole screens, on files in memory, is in tests/screens.)
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "save_state/loaded_save_state.h"
#include "save_state/save_state_codec.h"
#include "save_state/save_state_layout.h"
#include "support/faulty_file_system.h"
#include "support/native_files.h"
#include "support/temp_dir.h"

namespace questmoor {
namespace {

using testing::chosenError;
using testing::FaultPlan;
using testing::FaultyFileSystem;
using testing::Operation;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
using Bytes = std::vector<std::uint8_t>;

Bytes pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 5);
  return bytes;
}

// Edits in the low block (written first) and the high block, a name and the gold.
void edit(Party& party) {
  party.member(5).strength = static_cast<std::uint8_t>(party.member(5).strength + 1);
  party.member(1).currentHp = static_cast<std::uint16_t>(party.member(1).currentHp ^ 0x0101);
  party.member(7).name = "Bo";
  party.gold = static_cast<std::uint16_t>(party.gold + 1);
}

std::string outcomeOf(LoadedSaveState& state, const Party& party) {
  try {
    return state.save(party).outcome == SaveOutcome::saved ? "saved" : "changed on disk";
  } catch (const Failure& failure) {
    return std::string(failure.text());
  }
}

// The file's bytes, each field as it was before the save (false) or as the save writes it (true).
Bytes expectedFile(const Bytes& before, const Bytes& written, std::size_t fieldsWritten) {
  Bytes expected = before;
  if (expected.size() < saveStateExtent) expected.resize(saveStateExtent, 0);
  std::size_t run = 0;
  for (const ByteRun& field : fieldRuns(0)) {
    if (run++ >= fieldsWritten) break;
    std::copy(written.begin() + static_cast<std::ptrdiff_t>(field.offset),
              written.begin() + static_cast<std::ptrdiff_t>(field.end()),
              expected.begin() + static_cast<std::ptrdiff_t>(field.offset));
  }
  return expected;
}

struct Fixture {
  std::string what;
  std::size_t size;  // short of the last field: the save lengthens the file first
  // A read in the look that gives no byte shows as a change: false where the bytes it misses
  // were zeros past the end of the file, which read as 0 anyway.
  bool lookSeesAShortRead;
};

TEST(SaveFailurePoints, EveryOperationOfASaveFailsSafely) {
  const Fixture fixtures[] = {{"a file longer than the last field", saveStateExtent + 800, true},
                              {"a file that ends before the high block", 9000, false}};
  const std::size_t fieldWrites = fieldRuns(0).size();
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.what);
    const Bytes before = pattern(fixture.size);

    // A save with no fault, to count its operations and find its phases in them.
    FaultPlan plan;
    FaultyFileSystem files(testing::nativeFiles(), plan);
    TempDir cleanDir;
    writeBytes(cleanDir.file("game.sav"), before);
    Party cleanParty;
    LoadedSaveState clean = LoadedSaveState::load(files, cleanDir.file("game.sav").string(),
                                                  cleanParty, Creation::createMissing);
    edit(cleanParty);
    const Bytes written = encodeParty(cleanParty);
    plan = FaultPlan{};
    ASSERT_EQ(outcomeOf(clean, cleanParty), "saved");
    const std::vector<Operation> operations = plan.done;
    std::cout << fixture.what << ": " << operations.size() << " operations on the file\n";
    ASSERT_EQ(readBytes(cleanDir.file("game.sav")), expectedFile(before, written, fieldWrites));
    // The field writes run up to the sync, one each; the look is the reads right before them.
    const auto sync = std::find(operations.begin(), operations.end(), Operation::sync);
    ASSERT_NE(sync, operations.end());
    const int firstFieldWrite =
        static_cast<int>(sync - operations.begin()) - static_cast<int>(fieldWrites) + 1;
    ASSERT_EQ(operations[static_cast<std::size_t>(firstFieldWrite - 2)], Operation::read)
        << "the look at the file comes right before the first field byte";
    // After the read-back the two files are let go of: the read-back copy, then the file
    // written. A file system that stores at close fails there, and that is a failed save too.
    // Last, the name is opened again and its file's identity asked: a save whose file left the
    // name meanwhile is no save.
    ASSERT_GE(operations.size(), 5u);
    const std::vector<Operation> last(operations.end() - 5, operations.end());
    EXPECT_EQ(last, (std::vector<Operation>{Operation::read, Operation::close, Operation::close,
                                            Operation::open, Operation::identity}));
    int lookStart = firstFieldWrite - 1;
    while (operations[static_cast<std::size_t>(lookStart - 2)] == Operation::read) --lookStart;

    // A short read, one operation that fails, or every one from it on (a disk gone for good):
    // the same outcome, as nothing of a save goes on after its first failure.
    for (const int mode : {0, 1, 2}) {
      const bool shortRead = mode == 1;
      const bool persistent = mode == 2;
      for (int k = 1; k <= static_cast<int>(operations.size()); ++k) {
        const Operation failing = operations[static_cast<std::size_t>(k - 1)];
        if (shortRead && failing != Operation::read) continue;
        SCOPED_TRACE("operation " + std::to_string(k) + " of " + std::to_string(operations.size()) +
                     (shortRead    ? ", a short read"
                      : persistent ? " and every one after it"
                                   : ""));
        TempDir dir;
        const auto path = dir.file("game.sav");
        writeBytes(path, before);
        plan = FaultPlan{};
        Party party;
        LoadedSaveState state =
            LoadedSaveState::load(files, path.string(), party, Creation::createMissing);
        edit(party);
        const Party edited = party;
        plan = FaultPlan{};
        plan.failAt = k;
        plan.shortRead = shortRead;
        plan.persistent = persistent;
        const std::string outcome = outcomeOf(state, party);

        const bool inTheLook = k >= lookStart && k < firstFieldWrite;
        if (!shortRead) {
          EXPECT_EQ(outcome, chosenError(failing)) << "the system's error is the message";
        } else if (inTheLook && !fixture.lookSeesAShortRead && outcome == "saved") {
          EXPECT_EQ(readBytes(path), expectedFile(before, written, fieldWrites));
          continue;  // the zeros it missed are what the file holds there
        } else {
          EXPECT_EQ(outcome, inTheLook ? "changed on disk" : "Device I/O error")
              << "a byte missing in the look is a change; elsewhere it is no byte read";
        }
        EXPECT_EQ(encodeParty(party), encodeParty(edited)) << "every edit is kept";
        if (k < firstFieldWrite) {
          EXPECT_EQ(readBytes(path), before) << "failed before the first field byte: the file "
                                                "as it was, its length too";
        } else {
          // Fields written in order, up to the one that failed; the file as long as the last
          // field needs; nothing outside the fields changed.
          const std::size_t fieldsDone =
              std::min(fieldWrites, static_cast<std::size_t>(k - firstFieldWrite));
          EXPECT_EQ(readBytes(path), expectedFile(before, written, fieldsDone));
        }
        // The run goes on: the disk well again, the next save is the editor's own business (no
        // question) and writes every field.
        plan = FaultPlan{};
        EXPECT_EQ(outcomeOf(state, party), "saved");
        EXPECT_EQ(readBytes(path), expectedFile(before, written, fieldWrites));
      }
    }
  }
}

}  // namespace
}  // namespace questmoor

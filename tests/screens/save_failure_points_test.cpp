// Whole screens through a save that fails at each of its operations on the file: "2 Save" and
// "save over it" (after another program renamed a new file over the loaded one), with the fake
// system failing the k-th operation. Each is judged as the player meets it: the message on the
// screen, the edit still there, the exit status, and the file's bytes after the next save.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "save_state/save_state_layout.h"
#include "screens/editor_harness.h"

namespace questmoor {
namespace {

using testing::EditorHarness;
using testing::FaultPlan;
using testing::Operation;
using testing::textAt;

constexpr std::uint8_t otherGold = 0x11;  // the low byte of the gold the other program wrote

enum class SavePath { save, saveOverIt };

FaultPlan failingAt(int k) {
  FaultPlan plan;
  plan.failAt = k;
  return plan;
}
FaultPlan forgetting() {
  FaultPlan plan;
  plan.forgetWrites = true;
  return plan;
}
FaultPlan storingAtClose() {
  FaultPlan plan;
  plan.storeAtClose = true;
  return plan;
}

// Up to the save asked for: slot 1's strength edited to 77 and, for "save over it", the file
// replaced by the other program with new gold before "2" is taken. Gives the key index at which
// the save runs (the "2", or the "y" that answers the question).
std::size_t reachSave(EditorHarness& h, SavePath path) {
  h.editStrength();
  if (path == SavePath::save) return h.press("2") - 1;
  auto newer = testing::fixtureSaveState();
  newer[goldOffset] = otherGold;
  const std::size_t question = h.press("2");
  h.terminal.onKeyTaken(question - 1, [&h, newer] { h.replaceFile(newer); });
  return h.press("y") - 1;
}

std::vector<std::uint8_t> savedFile(SavePath path) {
  auto expected = testing::fixtureSaveState();
  expected[offsetOf(Field::strength, 1)] = 77;
  if (path == SavePath::saveOverIt) expected[goldOffset] = otherGold;
  return expected;
}

// The operations of a save that goes through, in order, counted from the key that starts it.
std::vector<Operation> operationsOf(SavePath path) {
  EditorHarness h;
  const std::size_t start = reachSave(h, path);
  h.terminal.onKeyTaken(start, [&h] { h.fake.faults = FaultPlan{}; });
  h.press("x");
  h.press("4");
  EXPECT_EQ(h.run(), ExitStatus::done);
  EXPECT_EQ(h.fileBytes(), savedFile(path));
  return h.fake.faults.done;
}

TEST(SaveFailurePoints, EveryOperationFailsOnTheScreenAndTheNextSaveGoesThrough) {
  for (const SavePath path : {SavePath::save, SavePath::saveOverIt}) {
    const std::vector<Operation> operations = operationsOf(path);
    ASSERT_GE(operations.size(), 20u);
    std::cout << (path == SavePath::save ? "save" : "save over it") << ": " << operations.size()
              << " operations on the file\n";
    ASSERT_EQ(operations[operations.size() - 3], Operation::close)
        << "the file is let go of, and checked, and then the name looked at";
    ASSERT_EQ(operations.back(), Operation::identity);
    for (int k = 1; k <= static_cast<int>(operations.size()); ++k) {
      const Operation failing = operations[static_cast<std::size_t>(k - 1)];
      SCOPED_TRACE(std::string(path == SavePath::save ? "save" : "save over it") + ", operation " +
                   std::to_string(k) + " of " + std::to_string(operations.size()));
      // The player leaves after the failure: Exit says the save did not go through.
      {
        EditorHarness h;
        const std::size_t start = reachSave(h, path);
        h.terminal.onKeyTaken(start, [&h, k] { h.fake.faults = failingAt(k); });
        const std::size_t failed = h.press("x");
        h.press("4");
        EXPECT_EQ(h.run(), ExitStatus::saveFailed);
        EXPECT_EQ(textAt(h.frame(failed - 1), 15, 15), testing::chosenError(failing));
        EXPECT_EQ(textAt(h.frame(failed - 1), 16, 15),
                  "The save did not finish. Your changes are kept; press a key.");
        EXPECT_EQ(h.editor.session.party().member(1).strength, 77) << "the edit is kept";
      }
      // The player saves again on a healthy disk: every field is written, and nothing asks
      // again for a file the editor itself left changed. A failure before the save over it
      // chose the new file asks once more; "y" answers that, or ends the confirmation.
      {
        EditorHarness h;
        const std::size_t start = reachSave(h, path);
        h.terminal.onKeyTaken(start, [&h, k] { h.fake.faults = failingAt(k); });
        const std::size_t failed = h.press("x");
        h.terminal.onKeyTaken(failed - 1, [&h] { h.fake.faults = FaultPlan{}; });
        h.press("2");
        h.press("y");
        h.press("x");
        h.press("4");
        EXPECT_EQ(h.run(), ExitStatus::done);
        EXPECT_EQ(h.fileBytes(), savedFile(path));
        if (path == SavePath::saveOverIt) {
          EXPECT_EQ(h.editor.session.party().gold & 0xFF, otherGold)
              << "the sheet shows the gold the file now holds";
        }
      }
    }
  }
}

// What a sync and a read-back through the page cache would miss: a disk that takes the writes
// and forgets them, and a file system that stores the file when it is closed and fails there
// (a quota met, a network share gone). Neither is a save complete.
TEST(SaveFailurePoints, WritesThatNeverReachTheFileAreAFailedSave) {
  struct Case {
    std::string what;
    FaultPlan plan;
    std::string_view message;
  };
  std::vector<Case> cases{
      {"writes forgotten", forgetting(), "Device I/O error"},
      {"stored at close, which fails", storingAtClose(), "Disk full"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Where the first close comes in a save that goes through.
    if (c.plan.storeAtClose) {
      EditorHarness probe;
      const std::size_t start = reachSave(probe, SavePath::save);
      probe.terminal.onKeyTaken(start, [&probe] { probe.fake.faults = FaultPlan{}; });
      probe.press("x");
      probe.press("4");
      probe.run();
      const auto& done = probe.fake.faults.done;
      c.plan.failAt = static_cast<int>(std::find(done.begin(), done.end(), Operation::close) -
                                       done.begin() + 1);
    }
    EditorHarness h;
    const std::size_t start = reachSave(h, SavePath::save);
    h.terminal.onKeyTaken(start, [&h, plan = c.plan] { h.fake.faults = plan; });
    const std::size_t failed = h.press("x");
    h.press("4");
    EXPECT_EQ(h.run(), ExitStatus::saveFailed);
    EXPECT_EQ(textAt(h.frame(failed - 1), 15, 15), c.message);
    EXPECT_EQ(h.fileBytes(), testing::fixtureSaveState()) << "the file as it was";
    EXPECT_EQ(h.editor.session.party().member(1).strength, 77) << "the edit is kept";
  }
}

}  // namespace
}  // namespace questmoor

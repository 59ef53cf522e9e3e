// What a save promises, each seen breaking on the screen and in the file's bytes: a torn write is
// no save, a file another program renames over the name, deletes or cuts at any step of a save is
// never "Save complete!" and the next save asks, a failed save does not let a later change pass
// unasked, and a file emptied, cut short or deleted gets the whole save state back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "save_state/loaded_save_state.h"
#include "save_state/save_state_layout.h"
#include "screens/editor_harness.h"

namespace questmoor {
namespace {

using testing::EditorHarness;
using testing::FaultPlan;
using testing::Operation;
using testing::textAt;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view saveComplete = "Save complete! press  buttons!";
constexpr std::string_view changedOnDisk = "The file has changed on disk since it was loaded.";
constexpr std::string_view didNotFinish =
    "The save did not finish. Your changes are kept; press a key.";

// Slot 1's maximum HP from 1000 to 744: only its high byte changes, in the middle of a run of
// fields that one write stores.
void editMaximumHp(EditorHarness& h) {
  h.openSheet(1);
  h.enterRow(3, 11);
  h.typeLine("744");
  h.press(key::escape, 2);
}

Bytes withEdit(Bytes bytes) {
  const std::size_t at = offsetOf(Field::maximumHp, 1);
  bytes[at] = 0xE8;
  bytes[at + 1] = 0x02;
  return bytes;
}

// The other program's state: new gold, and a byte outside the fields changed.
Bytes otherProgramsFile() {
  Bytes bytes = testing::fixtureSaveState();
  bytes[goldOffset] = 0x11;
  bytes[238] ^= 0xFF;
  return bytes;
}

TEST(SaveGuarantees, ATornWriteIsNoSave) {
  EditorHarness h;
  editMaximumHp(h);
  const std::size_t start = h.press("2") - 1;
  h.terminal.onKeyTaken(start, [&h] {
    FaultPlan plan;
    plan.tornWrites = true;
    h.fake.faults = plan;
  });
  const std::size_t failed = h.press("x");
  h.terminal.onKeyTaken(failed - 1, [&h] { h.fake.faults = FaultPlan{}; });
  const std::size_t again = h.press("2");
  h.press("x");
  h.press("4");
  EXPECT_EQ(h.run(), ExitStatus::done);
  EXPECT_EQ(textAt(h.frame(failed - 1), 15, 15), "Device I/O error")
      << "the first byte of each write reached the file, the rest did not";
  EXPECT_EQ(textAt(h.frame(failed - 1), 16, 15), didNotFinish);
  EXPECT_EQ(textAt(h.frame(again), 15, 15), saveComplete)
      << "the editor's own torn bytes are no other program's change: no question";
  EXPECT_EQ(h.fileBytes(), withEdit(testing::fixtureSaveState()));
}

// The operations of a healthy save of the maximum HP edit, from the "2" on.
std::vector<Operation> operationsOfASave() {
  EditorHarness h;
  editMaximumHp(h);
  const std::size_t start = h.press("2") - 1;
  h.terminal.onKeyTaken(start, [&h] { h.fake.faults = FaultPlan{}; });
  h.press("x");
  h.press("4");
  EXPECT_EQ(h.run(), ExitStatus::done);
  return h.fake.faults.done;
}

// Another program renames its file over the name, or deletes the file, right before each
// operation of a save in turn (before the open, in the look, between the look and the writes,
// during the writes, after the close) and once after the save: only the last is a save
// complete, and every time the next save asks, and its Y gives the other program's state
// with the player's edit (a deleted file: the state as loaded, with the edit).
TEST(SaveGuarantees, AnotherProgramAtEveryStepOfASave) {
  const std::vector<Operation> operations = operationsOfASave();
  ASSERT_GE(operations.size(), 20u);
  enum class Change { renamedOver, deleted, cutShort };
  const std::string names[] = {"renamed over", "deleted", "cut short in place, fields intact"};
  for (const Change change : {Change::renamedOver, Change::deleted, Change::cutShort}) {
    for (int k = 1; k <= static_cast<int>(operations.size()) + 1; ++k) {
      // The last operation asks the file the name held when the check opened it its identity
      // and size: a rename or a delete from then on comes after the save, a cut in place only
      // after that operation.
      const int seenUpTo =
          static_cast<int>(operations.size()) - (change == Change::cutShort ? 0 : 1);
      const bool afterTheSave = k > seenUpTo;
      SCOPED_TRACE(names[static_cast<int>(change)] +
                   (afterTheSave ? " after the save"
                                 : " before operation " + std::to_string(k) + " of " +
                                       std::to_string(operations.size())));
      EditorHarness h;
      editMaximumHp(h);
      const std::function<void()> otherProgram = [&h, change] {
        if (change == Change::deleted) {
          h.fake.disk.remove(h.savePath);
        } else if (change == Change::cutShort) {
          Bytes now = h.fileBytes();
          now.resize(saveStateExtent);
          h.fake.disk.rewrite(h.savePath, now);
        } else {
          h.replaceFile(otherProgramsFile());
        }
      };
      const std::size_t start = h.press("2") - 1;
      h.terminal.onKeyTaken(start, [&h, k, otherProgram] {
        FaultPlan plan;
        plan.changeAt = k;
        plan.otherProgram = otherProgram;
        h.fake.faults = plan;
      });
      const std::size_t second = h.press("x");
      bool there = false;
      Bytes afterFirst;
      h.terminal.onKeyTaken(second - 1, [&] {
        if (afterTheSave) otherProgram();
        there = h.fake.disk.has(h.savePath);
        if (there) afterFirst = h.fileBytes();
      });
      const std::size_t question = h.press("2");
      const std::size_t confirmation = h.press("y");
      h.press("x");
      h.press("4");
      EXPECT_EQ(h.run(), ExitStatus::done);

      const ScreenModel& first = h.frame(second - 1);
      if (afterTheSave) {
        EXPECT_EQ(textAt(first, 15, 15), saveComplete);
      } else {
        EXPECT_NE(textAt(first, 15, 15), saveComplete) << "the name no longer holds the file";
        const std::string shown = textAt(first, 15, 15);
        EXPECT_TRUE(shown == changedOnDisk || (shown == "File replaced on disk during the save" &&
                                               textAt(first, 16, 15) == didNotFinish))
            << shown;
        if (change == Change::deleted) {
          EXPECT_FALSE(there) << "no file made at the name";
        } else if (change == Change::cutShort) {
          EXPECT_EQ(afterFirst.size(), saveStateExtent) << "the rest of the state not yet back";
        } else {
          EXPECT_EQ(afterFirst, otherProgramsFile()) << "the other program's file untouched";
        }
      }
      const ScreenModel& asked = h.frame(question);
      EXPECT_EQ(textAt(asked, 15, 15), changedOnDisk) << "the next save asks";
      const std::string lines[] = {
          "", "It was deleted; Y writes it again as loaded, with your changes.",
          "It is shorter than when loaded; Y puts the rest back as loaded."};
      EXPECT_EQ(textAt(asked, 18, 15), lines[static_cast<int>(change)]);
      EXPECT_EQ(textAt(h.frame(confirmation), 15, 15), saveComplete);
      if (change != Change::renamedOver) {
        EXPECT_EQ(h.fileBytes(), withEdit(testing::fixtureSaveState()))
            << "the state as loaded put back, with the edit";
      } else if (afterTheSave) {
        // The edit was saved: since then the player changed nothing, and the merge takes the
        // other program's value of every field.
        EXPECT_EQ(h.fileBytes(), otherProgramsFile());
      } else {
        EXPECT_EQ(h.fileBytes(), withEdit(otherProgramsFile()));
        EXPECT_EQ(h.editor.session.party().member(1).maximumHp, 744) << "the edit is kept";
      }
    }
  }
}

// A save that failed halfway leaves fields holding the editor's own bytes, which the next save
// does not take for a change; but another program's change after it is one, and is asked
// about, at every point the save could have failed.
TEST(SaveGuarantees, AFailedSaveThenAnotherProgramsChangeAsks) {
  const std::vector<Operation> operations = operationsOfASave();
  for (const bool persistent : {false, true}) {
    for (int k = 1; k <= static_cast<int>(operations.size()); ++k) {
      SCOPED_TRACE(std::string(persistent ? "every operation from " : "operation ") +
                   std::to_string(k) + " of " + std::to_string(operations.size()) + " fails");
      EditorHarness h;
      editMaximumHp(h);
      const std::size_t start = h.press("2") - 1;
      h.terminal.onKeyTaken(start, [&h, k, persistent] {
        FaultPlan plan;
        plan.failAt = k;
        plan.persistent = persistent;
        h.fake.faults = plan;
      });
      const std::size_t second = h.press("x");
      // The disk well again; the other program writes new gold into the file in place.
      h.terminal.onKeyTaken(second - 1, [&h] {
        h.fake.faults = FaultPlan{};
        Bytes now = h.fileBytes();
        now[goldOffset] = 0x11;
        h.fake.disk.rewrite(h.savePath, now);
      });
      const std::size_t question = h.press("2");
      h.press("n");
      h.press("4");
      EXPECT_EQ(h.run(), ExitStatus::saveFailed);
      EXPECT_EQ(textAt(h.frame(second - 1), 16, 15), didNotFinish);
      EXPECT_EQ(textAt(h.frame(question), 15, 15), changedOnDisk)
          << "the other program's gold is no byte of the editor's";
      EXPECT_EQ(h.fileBytes()[goldOffset], 0x11) << "and stays";
    }
  }
}

// The file at the name lost bytes before "2": Y writes the whole save state as loaded, every
// byte outside the fields as it was, the fields as the merge gives them (the player's edit; the
// loaded values where the file has none of its own). The question says what happened.
TEST(SaveGuarantees, AFileThatLostBytesGetsTheWholeStateBack) {
  const Bytes loaded = testing::fixtureSaveState();
  const std::size_t highBlock = offsetOf(Field::strength, 1);
  struct Case {
    std::string what;
    std::function<void(EditorHarness&)> change;
    std::string line;
  };
  const std::string shorter = "It is shorter than when loaded; Y puts the rest back as loaded.";
  const Case cases[] = {
      {"emptied", [](EditorHarness& h) { h.fake.disk.rewrite(h.savePath, {}); }, shorter},
      {"cut short after the last field",
       [&](EditorHarness& h) {
         h.fake.disk.rewrite(h.savePath, Bytes(loaded.begin(), loaded.begin() + saveStateExtent));
       },
       shorter},
      {"cut short before the high block",
       [&](EditorHarness& h) {
         h.fake.disk.rewrite(h.savePath,
                             Bytes(loaded.begin(), loaded.begin() + static_cast<long>(highBlock)));
       },
       shorter},
      {"deleted", [](EditorHarness& h) { h.fake.disk.remove(h.savePath); },
       "It was deleted; Y writes it again as loaded, with your changes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorHarness h;
    editMaximumHp(h);
    const std::size_t question = h.press("2");
    h.terminal.onKeyTaken(question - 1, [&] { c.change(h); });
    const std::size_t confirmation = h.press("y");
    h.press("x");
    const std::size_t again = h.press("2");
    h.press("x");
    h.press("4");
    EXPECT_EQ(h.run(), ExitStatus::done);
    EXPECT_EQ(textAt(h.frame(question), 15, 15), changedOnDisk);
    EXPECT_EQ(textAt(h.frame(question), 17, 15),
              "Fields you did not change keep the file's new values.");
    EXPECT_EQ(textAt(h.frame(question), 18, 15), c.line);
    EXPECT_EQ(textAt(h.frame(confirmation), 15, 15), saveComplete);
    EXPECT_EQ(textAt(h.frame(confirmation), 18, 15), "") << "the question is gone";
    EXPECT_EQ(h.fileBytes(), withEdit(loaded)) << "every byte as loaded, and the edit";
    EXPECT_EQ(textAt(h.frame(again), 15, 15), saveComplete) << "and no question after";
  }
}

// A file larger than the editor keeps: memory stays flat, and the question says the rest
// cannot be put back; Y still writes the fields (and only them) into what is there.
TEST(SaveGuarantees, ALargeFileEmptiedSaysTheRestCannotBePutBack) {
  EditorHarness h;
  Bytes large = testing::fixtureSaveState();
  large.resize(keptFileLimit + 1, 7);
  h.fake.disk.put(h.savePath, large);
  large.clear();
  editMaximumHp(h);
  const std::size_t question = h.press("2");
  h.terminal.onKeyTaken(question - 1, [&] { h.fake.disk.rewrite(h.savePath, {}); });
  const std::size_t confirmation = h.press("y");
  h.press("x");
  h.press("4");
  EXPECT_EQ(h.run(), ExitStatus::done);
  EXPECT_EQ(textAt(h.frame(question), 18, 15),
            "It is shorter than when loaded; the rest cannot be put back.");
  EXPECT_EQ(textAt(h.frame(confirmation), 15, 15), saveComplete);
  Bytes expected(saveStateExtent, 0);
  const Bytes loaded = withEdit(testing::fixtureSaveState());
  for (const ByteRun& run : fieldRuns(0)) {
    std::copy_n(loaded.begin() + static_cast<long>(run.offset), run.length,
                expected.begin() + static_cast<long>(run.offset));
  }
  EXPECT_EQ(h.fileBytes(), expected) << "the fields, and zeros between them";
}

}  // namespace
}  // namespace questmoor

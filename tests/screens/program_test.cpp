// The program from its command line to its exit status, in process on the fake system: what each
// way out gives a script (the status, standard output and error) and leaves on the disk.
#include "screens/program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/editor_harness.h"

namespace questmoor {
namespace {

struct ProgramRun {
  testing::FakeSystem fake;
  ScriptedTerminal* terminal = nullptr;  // owned by the program once it opens it

  explicit ProgramRun(std::string_view keys = "") {
    auto made = std::make_unique<ScriptedTerminal>(false);
    made->press(keys);
    terminal = made.get();
    fake.host.terminal = std::move(made);
    fake.disk.put("game.sav", testing::fixtureSaveState());
  }
  int operator()(std::vector<std::string> words) {
    words.insert(words.begin(), "questmoor-edit");
    return runProgram(fake.system, words);
  }
};

TEST(Program, EachWayOutGivesItsStatus) {
  struct Case {
    std::string what;
    std::vector<std::string> words;
    int status;
    std::string standardError;  // the start of it
  };
  const Case cases[] = {
      {"an unknown option", {"--colour"}, 2, "questmoor-edit: unknown argument '--colour'"},
      {"two files", {"a.sav", "b.sav"}, 2, "questmoor-edit: more than one file: 'a.sav' and"},
      {"a file that is not there",
       {"slot9.sav"},
       66,
       "questmoor-edit: slot9.sav: No such file or directory"},
      {"the help", {"--help"}, 0, ""},
      {"a file, then Exit", {"game.sav"}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run("4");
    EXPECT_EQ(run(c.words), c.status);
    EXPECT_TRUE(run.fake.host.standardError.starts_with(c.standardError))
        << run.fake.host.standardError;
    EXPECT_FALSE(run.fake.disk.has("slot9.sav")) << "a mistyped name leaves no file behind";
    EXPECT_EQ(run.fake.disk.bytes("game.sav"), testing::fixtureSaveState());
  }
}

TEST(Program, TheHelpToAFullDiskIsAnIoError) {
  ProgramRun run;
  run.fake.host.outputLost = true;
  EXPECT_EQ(run({"--help"}), 74);
  ProgramRun written;
  EXPECT_EQ(written({"--help"}), 0);
  EXPECT_NE(written.fake.host.standardOutput.find("Exit status:"), std::string::npos);
}

// A save that fails on the disk, then Exit: 74 and the reason for a script on its log; the same
// with the disk well gives 0 and the edit in the file.
TEST(Program, ExitAfterAFailedSaveIs74) {
  for (const bool diskFails : {true, false}) {
    SCOPED_TRACE(diskFails);
    // Slot 1's strength to 77, save, Exit.
    ProgramRun run("3");
    run.terminal->press(key::enter);
    run.terminal->press(key::down);
    run.terminal->press(key::enter);
    run.terminal->typeLine("77");
    run.terminal->press(key::escape, 2);
    run.terminal->press("2x4");  // x ends the confirmation; a failure takes no key
    if (diskFails) run.fake.faults.forgetWrites = true;
    EXPECT_EQ(run({"game.sav"}), diskFails ? 74 : 0);
    auto edited = testing::fixtureSaveState();
    edited[9988] = 77;
    EXPECT_EQ(run.fake.disk.bytes("game.sav"), diskFails ? testing::fixtureSaveState() : edited);
  }
}

}  // namespace
}  // namespace questmoor

// The console on a scripted terminal: printing, wrapping, line and number input, the listing.
#include "console/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/failure.h"
#include "console/directory_listing.h"
#include "console/keys.h"
#include "console/scripted_terminal.h"
#include "support/temp_dir.h"

namespace questmoor {
namespace {

struct ConsoleOn {
  ScriptedTerminal terminal;
  Console console{terminal};
  std::string row(int r) const { return console.screen().rowText(r); }
};

TEST(Console, PrintsWrapsAndScrolls) {
  ConsoleOn c;
  c.console.moveTo(7, 28);
  c.console.setColour(8);
  c.console.print("1 Load", LineEnd::yes);
  EXPECT_EQ(c.row(7), std::string(27, ' ') + "1 Load");
  EXPECT_EQ(c.console.screen().cell(7, 28).colour, 8);
  EXPECT_EQ(c.console.screen().cell(7, 28).character, U'1');
  EXPECT_EQ(c.console.screen().row(), 8);
  EXPECT_EQ(c.console.screen().column(), 1);

  c.console.moveTo(25, 75);
  c.console.print("abcdefgh");  // wraps at column 80, scrolls at row 25
  EXPECT_EQ(c.row(24), std::string(74, ' ') + "abcdef");
  EXPECT_EQ(c.row(25), "gh");
  EXPECT_EQ(c.row(6), std::string(27, ' ') + "1 Load") << "everything moved up one row";

  c.console.moveTo(1, 1);
  c.console.print("x\x1B[2Jy");
  EXPECT_EQ(c.row(1), "x?[2Jy") << "control characters never reach the terminal";
}

TEST(Console, NumberGoesToTheNextRowWhenItDoesNotFit) {
  ConsoleOn c;
  c.console.moveTo(3, 76);
  c.console.printNumber(16777215);
  EXPECT_EQ(c.row(3), "");
  EXPECT_EQ(c.row(4), " 1.677722E+07");
  c.console.moveTo(5, 1);
  c.console.print("ab");
  c.console.tabTo(9);
  c.console.print("c");
  EXPECT_EQ(c.row(5), "ab      c");
  c.console.tabTo(2);  // already beyond: next row first
  c.console.print("d");
  EXPECT_EQ(c.row(6), " d");
}

TEST(Console, ReadLineEchoesEditsAndAsksAgainBelow) {
  ConsoleOn c;
  c.terminal.typeLine("a,b");
  for (const char* k : {"x", "y", "z"}) c.terminal.press(k);
  c.terminal.press(key::backspace);
  c.terminal.press(key::up);  // ignored while typing
  c.terminal.typeLine("  ok");
  c.console.moveTo(6, 35);
  const std::string answer = c.console.readLine("Load what file");
  EXPECT_EQ(answer, "xy  ok");
  EXPECT_EQ(c.row(6), std::string(34, ' ') + "Load what file? a,b");
  EXPECT_EQ(c.row(7), "Redo from start");
  EXPECT_EQ(c.row(8), "Load what file? xy  ok");
  EXPECT_EQ(c.console.screen().row(), 9);
  EXPECT_EQ(c.console.screen().column(), 1);
}

TEST(Console, ReadNumberRefusesTextAndOverflow) {
  ConsoleOn c;
  c.terminal.typeLine("12abc");
  c.terminal.typeLine("1e999");
  c.terminal.typeLine(" 42 ");
  c.console.moveTo(6, 38);
  EXPECT_EQ(c.console.readNumber(""), 42);
  EXPECT_EQ(c.row(6), std::string(37, ' ') + "? 12abc");
  EXPECT_EQ(c.row(7), "Redo from start");
  EXPECT_EQ(c.row(8), "? 1e999");
  EXPECT_EQ(c.row(9), "Overflow");
  EXPECT_EQ(c.row(10), "Redo from start");
  EXPECT_EQ(c.row(11), "?  42");
}

TEST(Console, LongAnswerWrapsAndIsCapped) {
  ConsoleOn c;
  c.terminal.typeLine(std::string(300, 'q'));
  c.console.moveTo(24, 1);
  const std::string answer = c.console.readLine("");
  EXPECT_EQ(answer, std::string(255, 'q'));
  EXPECT_EQ(c.terminal.bells(), 45);
}

TEST(Console, ReportFailureWaitsForAKeyOnlyForAPerson) {
  ConsoleOn person;
  person.terminal.press("x");
  person.console.moveTo(3, 10);
  person.console.print("half a row");
  EXPECT_EQ(person.console.reportFailure("Path not found"), 255);
  EXPECT_EQ(person.row(4), "Path not found");
  EXPECT_EQ(person.row(5), "Hit any key to return to system");
  EXPECT_EQ(person.terminal.keysLeft(), 0u);

  ScriptedTerminal script({"x"}, false);
  Console console(script);
  EXPECT_EQ(console.reportFailure("Disk full"), 255);
  EXPECT_EQ(console.screen().rowText(1), "Disk full");
  EXPECT_EQ(console.screen().rowText(2), "");
  EXPECT_EQ(script.keysLeft(), 1u) << "no key wait when redirected";
}

TEST(DirectoryListing, CellsAreEighteenColumnsWide) {
  struct Case {
    DirectoryEntry entry;
    std::string cell;
  };
  const Case cases[] = {
      {{"game.sav", false}, "game    .sav      "},
      {{"saves", true}, "saves       <DIR> "},
      {{".", true}, ".           <DIR> "},
      {{"..", true}, "..          <DIR> "},
      {{"a.b", false}, "a       .b        "},
      {{"notes", false}, "notes             "},
      {{"a long name.sav", false}, "a long name.sav                     "},
      {{"longername", true}, "longername  <DIR> "},
      {{"a much longer folder", true}, "a much longer folder          <DIR> "},
      {{".hidden", false}, ".hidden           "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(listingCell(c.entry), c.cell) << c.entry.name;
    EXPECT_EQ(listingCell(c.entry).size() % 18, 0u) << c.entry.name;
  }
}

TEST(DirectoryListing, ListsTheFolderFourToARowThenFreeSpace) {
  testing::TempDir dir;
  for (const char* name : {"b.sav", "a.sav", "c.sav", "d.sav", "e.sav"}) testing::writeBytes(dir.file(name), {});
  std::filesystem::create_directory(dir.file("old"));
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  ConsoleOn c;
  c.console.listFiles();
  std::filesystem::current_path(previous);
  EXPECT_EQ(c.row(1), std::filesystem::canonical(dir.path()).string());
  EXPECT_EQ(c.row(2), ".           <DIR> ..          <DIR> a       .sav      b       .sav");
  EXPECT_EQ(c.row(3), "c       .sav      d       .sav      e       .sav      old         <DIR>");
  EXPECT_TRUE(c.row(4).ends_with(" Bytes free")) << c.row(4);
  EXPECT_EQ(c.row(4)[0], ' ');
  EXPECT_EQ(c.console.screen().row(), 5);
}

}  // namespace
}  // namespace questmoor

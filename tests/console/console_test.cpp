// The console on a scripted terminal: printing, wrapping, line and number input, failure reports.
#include "console/console.h"

#include <gtest/gtest.h>

#include <clocale>

#include "support/scripted_terminal.h"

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
  c.console.setColour(Colour::darkGrey);
  c.console.print("1 Load", LineEnd::yes);
  EXPECT_EQ(c.row(7), std::string(27, ' ') + "1 Load");
  EXPECT_EQ(c.console.screen().cell(7, 28).colour, Colour::darkGrey);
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
  const auto answer = c.console.readLine("Load what file");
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
  EXPECT_EQ(c.console.readNumber("").value, 42);
  EXPECT_EQ(c.row(6), std::string(37, ' ') + "? 12abc");
  EXPECT_EQ(c.row(7), "Redo from start");
  EXPECT_EQ(c.row(8), "? 1e999");
  EXPECT_EQ(c.row(9), "Overflow");
  EXPECT_EQ(c.row(10), "Redo from start");
  EXPECT_EQ(c.row(11), "?  42");
}

TEST(Console, AnswerAtItsCapIsRefusedNeverCut) {
  struct Case {
    std::string typed;
    AnswerCap cap;
    bool refused;
    int bells;
  };
  const Case cases[] = {
      {std::string(254, 'q'), typedAnswerCap, false, 0},
      {std::string(255, 'q'), typedAnswerCap, true, 0},  // fills the cap: may have been cut
      {std::string(300, 'q'), typedAnswerCap, true, 1},  // one bell for the whole burst
      {std::string(5000, 'p'), pathAnswerCap, true, 1},
      {std::string(4095, 'p'), pathAnswerCap, false, 0},
      {std::string(1400, 'q') + "\b\b", typedAnswerCap, true, 1},  // dropped keys are not undone
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.typed.size() << " typed, cap " << k.cap.characters);
    ConsoleOn c;
    for (const char ch : k.typed)
      c.terminal.press(ch == '\b' ? key::backspace : characterKey(static_cast<char32_t>(ch)));
    c.terminal.press(key::enter);
    c.console.moveTo(24, 1);
    const auto answer = c.console.readLine("", k.cap);
    EXPECT_EQ(!answer.has_value(), k.refused);
    if (answer) {
      EXPECT_EQ(*answer, k.typed);
    }
    EXPECT_EQ(c.terminal.bells(), k.bells);
  }
}

TEST(Console, NumberAtTheCapIsAskedAgain) {
  ConsoleOn c;
  c.terminal.typeLine(std::string(255, '1'));
  c.terminal.typeLine("7");
  c.console.moveTo(3, 1);
  EXPECT_EQ(c.console.readNumber("").value, 7);
  EXPECT_EQ(c.row(7), "Redo from start");
}

TEST(Console, TypedAnswerTakesBadBytesAsQuestionMarksAndBackspacesWhatIsSeen) {
  setlocale(LC_CTYPE, "C.UTF-8");
  ConsoleOn c;
  c.terminal.press("\u0301");  // a mark typed first has nothing to mark: neither shown nor used
  c.terminal.press(characterKey('A'));
  c.terminal.press(key::invalid);
  c.terminal.press("日本");
  c.terminal.press(key::backspace);  // removes 本, two columns
  c.terminal.press("e\u0301");       // e and a combining acute: one character on the screen
  c.terminal.press(key::backspace);  // removes both
  c.terminal.press("\u0301");        // a mark goes on the character before it, 日
  c.terminal.press(key::enter);
  c.console.moveTo(2, 1);
  const auto answer = c.console.readLine("");
  setlocale(LC_CTYPE, "C");
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, "A?日\u0301");
  EXPECT_EQ(c.row(2), "? A?日\u0301") << "the screen shows exactly the answer";
}

TEST(Console, ReportFailureWaitsForAKeyOnlyForAPerson) {
  ConsoleOn person;
  person.terminal.press("x");
  person.console.moveTo(3, 10);
  person.console.print("half a row");
  person.console.reportFailure("Path not found");
  EXPECT_EQ(person.row(4), "Path not found");
  EXPECT_EQ(person.row(5), "Hit any key to return to system");
  EXPECT_EQ(person.terminal.keysLeft(), 0u);

  ScriptedTerminal script(false);
  script.press("x");
  Console console(script);
  console.reportFailure("Disk full");
  EXPECT_EQ(console.screen().rowText(1), "Disk full");
  EXPECT_EQ(console.screen().rowText(2), "");
  EXPECT_EQ(script.keysLeft(), 1u) << "no key wait when redirected";
}

// A terminal report reaches no screen: no wait for a key ends on one, polled or waited.
TEST(Console, TerminalReportsAreNoKeys) {
  ConsoleOn c;
  c.terminal.press(key::ignored, 3);
  c.terminal.press("x");
  c.terminal.press(key::ignored);
  c.terminal.press(key::function);
  EXPECT_EQ(c.console.waitKey(), characterKey('x'));
  EXPECT_EQ(c.console.waitKeyTypedAfterShown(), key::function);
}

// At a terminal a failure or a question is answered by a key typed after it is on the screen;
// a key typed ahead still counts where no such answer is asked for, and for a script.
TEST(Console, KeysTypedAheadNeverAnswerWhatWasNotShown) {
  ConsoleOn person;
  person.terminal.typeAhead("x4");
  person.terminal.press("y");
  person.console.print("Press Y to save over it, any other key to go back.");
  EXPECT_EQ(person.console.waitKeyTypedAfterShown(), characterKey('y'));
  EXPECT_EQ(person.terminal.frames().size(), 1u) << "the question was shown before the wait";
  EXPECT_EQ(person.terminal.frames().back().rowText(1),
            "Press Y to save over it, any other key to go back.");

  ConsoleOn ahead;
  ahead.terminal.typeAhead("x");
  EXPECT_EQ(ahead.console.waitKey(), characterKey('x')) << "waitKey takes a key typed ahead";

  ScriptedTerminal script(false);
  script.typeAhead("x");
  Console console(script);
  EXPECT_EQ(console.waitKeyTypedAfterShown(), characterKey('x')) << "piped keys are all taken";

  ConsoleOn failed;
  failed.terminal.typeAhead("4");
  failed.terminal.press("q");
  failed.terminal.press("4");
  failed.console.reportFailure("Permission denied");
  EXPECT_EQ(failed.terminal.keysLeft(), 1u) << "the 4 typed ahead went, the q answered";
}

}  // namespace
}  // namespace questmoor

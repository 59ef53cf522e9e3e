// The console on a scripted terminal: printing, wrapping, line and number input, failure reports.
#include "console/console.h"

#include <gtest/gtest.h>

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

// Blanking takes exactly its block (to the row's end without a width) and leaves the cursor at
// its first cell.
TEST(Console, BlankTakesItsBlockAndNothingAround) {
  ConsoleOn c;
  const std::string full(80, 'x');
  for (int row = 2; row <= 6; ++row) {
    c.console.moveTo(row, 1);
    c.console.print(full);
  }
  c.console.blank(3, 4, 10, 5);
  c.console.blank(6, 6, 75);
  EXPECT_EQ(c.row(2), full);
  for (int row : {3, 4})
    EXPECT_EQ(c.row(row), std::string(9, 'x') + "     " + std::string(66, 'x'));
  EXPECT_EQ(c.row(5), full);
  EXPECT_EQ(c.row(6), std::string(74, 'x')) << "to the row's end";
  EXPECT_EQ(c.console.screen().row(), 6);
  EXPECT_EQ(c.console.screen().column(), 75);
  c.console.print("ab");
  EXPECT_EQ(c.row(6), std::string(74, 'x') + "ab");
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
  EXPECT_EQ(c.row(7), "") << "after Enter the console goes down one more row";
  EXPECT_EQ(c.row(8), "Redo from start");
  EXPECT_EQ(c.row(9), "Load what file? xy  ok");
  EXPECT_EQ(c.console.screen().row(), 10);
  EXPECT_EQ(c.console.screen().column(), 1);
}

TEST(Console, ReadNumberRefusesTextAndOverflow) {
  ConsoleOn c;
  c.terminal.typeLine("12abc");
  c.terminal.typeLine("1e999");
  c.terminal.typeLine("4E+38");  // past single precision, though a double holds it
  c.terminal.typeLine(" 42 ");
  c.console.moveTo(6, 38);
  EXPECT_EQ(c.console.readNumber("").value, 42);
  EXPECT_EQ(c.row(6), std::string(37, ' ') + "? 12abc");
  EXPECT_EQ(c.row(7), "");
  EXPECT_EQ(c.row(8), "Redo from start");
  EXPECT_EQ(c.row(9), "? 1e999");
  EXPECT_EQ(c.row(10), "");
  EXPECT_EQ(c.row(11), "Overflow");
  EXPECT_EQ(c.row(12), "Redo from start");
  EXPECT_EQ(c.row(13), "? 4E+38");
  EXPECT_EQ(c.row(15), "Overflow");
  EXPECT_EQ(c.row(16), "Redo from start");
  EXPECT_EQ(c.row(17), "?  42");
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
  EXPECT_EQ(c.row(8), "Redo from start");
}

// An answer taller than the screen scrolls its start away; erased, the screen shows again what
// is still held, and what Enter gives is what the screen shows.
TEST(Console, ErasingAnAnswerTallerThanTheScreenShowsWhatIsHeld) {
  struct Case {
    std::size_t pasted;
    std::size_t erased;
  };
  const Case cases[] = {{2100, 2090}, {2100, 2100}, {4000, 1999}, {1500, 1400}};
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.pasted << " pasted, " << k.erased << " erased");
    ConsoleOn c;
    c.console.moveTo(5, 1);
    c.console.print("listing", LineEnd::yes);
    for (std::size_t i = 0; i < k.pasted; ++i) c.terminal.press(characterKey(U'a'));
    c.terminal.press(key::backspace, static_cast<int>(k.erased));
    c.terminal.press("demo.sav");
    c.terminal.press(key::enter);
    const auto answer = c.console.readLine("Load what file", pathAnswerCap);
    ASSERT_TRUE(answer);
    const std::string held = std::string(k.pasted - k.erased, 'a') + "demo.sav";
    EXPECT_EQ(*answer, held);
    // The screen is the one asked on with exactly that answer typed: rows joined, the prompt and
    // the answer read as they were typed, as far back as the screen reaches.
    ConsoleOn typedOnce;
    typedOnce.console.moveTo(5, 1);
    typedOnce.console.print("listing", LineEnd::yes);
    typedOnce.console.print("Load what file? " + held, LineEnd::yes);
    for (int row = 1; row <= screenRows; ++row) EXPECT_EQ(c.row(row), typedOnce.row(row)) << row;
  }
}

// A byte that is no character shows as '?': a file name holding one is refused, any other
// answer takes the '?'.
TEST(Console, FileNameWithAByteThatIsNoCharacterIsRefused) {
  ConsoleOn path;
  path.terminal.press("caf");
  path.terminal.press(key::invalid);
  path.terminal.press(".sav");
  path.terminal.press(key::enter);
  EXPECT_FALSE(path.console.readLine("Load what file", pathAnswerCap));
  EXPECT_EQ(path.row(1), "Load what file? caf?.sav");

  ConsoleOn erased;  // taken back before Enter, it names nothing
  erased.terminal.press("caf");
  erased.terminal.press(key::invalid);
  erased.terminal.press(key::backspace);
  erased.terminal.press("e.sav");
  erased.terminal.press(key::enter);
  EXPECT_EQ(erased.console.readLine("Load what file", pathAnswerCap), "cafe.sav");

  ConsoleOn hidden;  // an invisible control is a '?' of its own, and refused in a file name
  hidden.terminal.press("a\u200Bb");
  hidden.terminal.press(key::enter);
  EXPECT_FALSE(hidden.console.readLine("", pathAnswerCap));
  EXPECT_EQ(hidden.row(1), "? a?b");

  ConsoleOn name;
  name.terminal.press("Bo");
  name.terminal.press(key::invalid);
  name.terminal.press(key::enter);
  EXPECT_EQ(name.console.readLine(""), "Bo?");
}

TEST(Console, TypedAnswerTakesBadBytesAsQuestionMarksAndBackspacesWhatIsSeen) {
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

  ConsoleOn list;  // the cursor beside the first of twelve rows, as in the member list
  for (int row = 7; row <= 18; ++row) {
    list.console.moveTo(row, 26);
    list.console.print(std::to_string(row - 6));
  }
  list.console.moveTo(7, 24);
  list.console.print("*");
  list.console.reportFailure("Input past end of file");
  EXPECT_EQ(list.row(7), std::string(23, ' ') + "* 1") << "the list row is left as it was";
  EXPECT_EQ(list.row(8), std::string(25, ' ') + "2");
  EXPECT_EQ(list.row(19), "Input past end of file") << "a row of its own, below the list";

  ConsoleOn full;  // the last row used: the screen scrolls for the report
  full.console.moveTo(25, 1);
  full.console.print("bottom");
  full.terminal.press("x");
  full.console.reportFailure("Path not found");
  EXPECT_EQ(full.row(22), "bottom");
  EXPECT_EQ(full.row(23), "Path not found");
  EXPECT_EQ(full.row(24), "Hit any key to return to system");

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

// Pasted text is no key for a menu or a question; a typed answer takes it, its line end ending
// the answer as Enter does, and a byte that is no character shows as '?'.
TEST(Console, PastedTextIsTypedOnlyIntoAnAnswer) {
  ConsoleOn c;
  for (const char32_t pasted : {U'x', U'\r'}) c.terminal.press(pastedKey(pasted));
  c.terminal.press("3");
  EXPECT_EQ(c.console.waitKey(), characterKey('3')) << "a paste at a menu is no key";
  c.terminal.press(pastedKey(U'4'));
  c.terminal.press("y");
  EXPECT_EQ(c.console.waitKeyTypedAfterShown(), characterKey('y')) << "nor at a question";

  for (const char32_t pasted : {U'P', U'a', U'u', U'l', U'\r'}) c.terminal.press(pastedKey(pasted));
  EXPECT_EQ(c.console.readLine("Name"), "Paul");
  EXPECT_EQ(c.console.screen().rowText(1), "Name? Paul");

  c.terminal.press("ab");
  for (const char32_t pasted : {U'c', char32_t{0}, U'\u00E9'}) c.terminal.press(pastedKey(pasted));
  c.terminal.press(key::enter);
  EXPECT_EQ(c.console.readLine("More", typedAnswerCap), "abc?\u00E9");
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

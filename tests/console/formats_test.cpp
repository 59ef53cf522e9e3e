// The number format of the screens and the rules of typed answers, as tables of cases.
#include <gtest/gtest.h>

#include "console/answer_parser.h"
#include "console/number_format.h"

namespace questmoor {
namespace {

// Checks how numbers are printed and how typed lines are parsed, from tables and without a
// terminal. Formatting is compared as exact text, spaces included. A text answer comes back as a
// string, or nullopt when refused; a number answer carries a kind, a value and whether the digits
// typed make a whole number.
TEST(NumberFormat, SignDigitsExponentAndTrailingSpace) {
  struct Case {
    double value;
    std::string text;
  };
  // At most seven significant digits are kept: 9999999 prints plainly, but 16777215 has eight and
  // becomes 1.677722E+07. A space stands where a minus would go, and the zero before the point is
  // dropped.
  const Case cases[] = {
      {12, " 12 "},
      {255, " 255 "},
      {0, " 0 "},
      {-3, "-3 "},
      {0.5, " .5 "},
      {-0.25, "-.25 "},
      {9999999, " 9999999 "},
      {10000000, " 1E+07 "},
      {16777215, " 1.677722E+07 "},
      {65535, " 65535 "},
      {1.5, " 1.5 "},
      {123456789012.0, " 1.234568E+11 "},
      {0.00001, " 1E-05 "},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(AnswerParser, TextAnswers) {
  struct Case {
    std::string line;
    std::optional<std::string> answer;
  };
  // Blanks around an unquoted answer are dropped, those inside quotes stay, and the closing quote
  // may be missing. Text after a closing quote or a second item after a comma refuses the line,
  // but a comma with only blanks after it does not.
  const Case cases[] = {
      {"  game.sav  ", "game.sav"},
      {"", ""},
      {"\"a, b \"", "a, b "},
      {"  \"quoted\"   ", "quoted"},
      {"\"open to the end", "open to the end"},
      {"\"two\" items", std::nullopt},
      {"a,b", std::nullopt},
      {"a, ", "a"},
      {"my file.sav", "my file.sav"},
  };
  for (const auto& c : cases) EXPECT_EQ(parseTextAnswer(c.line), c.answer) << c.line;
}

TEST(AnswerParser, NumberAnswers) {
  using Kind = NumberAnswer::Kind;
  struct Case {
    std::string line;
    Kind kind;
    double value;
  };
  // An empty or blank line counts as 0, and D marks an exponent as E does, so 2d2 is 200.
  const Case cases[] = {
      {"255", Kind::number, 255},
      {"  99  ", Kind::number, 99},
      {"", Kind::number, 0},
      {"   ", Kind::number, 0},
      {"-5", Kind::number, -5},
      {"+7", Kind::number, 7},
      {"1.5", Kind::number, 1.5},
      {".5", Kind::number, 0.5},
      {"1E3", Kind::number, 1000},
      {"2d2", Kind::number, 200},
      {"1e-2", Kind::number, 0.01},
      {"5D+1", Kind::number, 50},
      {"1E", Kind::redo, 0},
      {"1E+", Kind::redo, 0},
      {"12,", Kind::number, 12},
      {"abc", Kind::redo, 0},
      {"1x2", Kind::redo, 0},
      {"1 2", Kind::redo, 0},
      {"1,2", Kind::redo, 0},
      {"-", Kind::redo, 0},
      {".", Kind::redo, 0},
      {"\"5\"", Kind::redo, 0},
      {"1e999", Kind::overflow, 0},
      {"-1e400", Kind::overflow, 0},
      {std::string(400, '9'), Kind::overflow, 0},
      // The screens' numbers are single precision: their range ends at 3.402823E+38.
      {"3.402823E+38", Kind::number, 3.402823E+38},
      {"-3.402823E+38", Kind::number, -3.402823E+38},
      {"3.5E+38", Kind::overflow, 0},
      {"1E39", Kind::overflow, 0},
      {"-1D+100", Kind::overflow, 0},
      {"1E-50", Kind::number, 1E-50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const NumberAnswer answer = parseNumberAnswer(c.line);
    EXPECT_EQ(answer.kind, c.kind) << c.line;
    // The 0 in the redo and overflow rows is only a filler, so the value is compared for numbers
    // alone.
    if (c.kind == Kind::number) {
      EXPECT_DOUBLE_EQ(answer.value, c.value) << c.line;
    }
  }
}

// Whole or not is read from the digits typed, never from the rounded number: a fraction too small
// for a double still makes the answer a fraction.
TEST(AnswerParser, WholeNumbersAreTheDigitsTyped) {
  struct Case {
    std::string line;
    bool whole;
  };
  // The exponent shifts the point before the fraction is judged: 25500E-2 is 255.00 and whole,
  // 25501E-2 is 255.01 and not. As a double, 1E-400 would be zero and wrongly pass for whole.
  const Case cases[] = {
      {"255", true},       {"255.000", true},  {"255.00000000000001", false},
      {"2.55E2", true},    {"2.555E2", false}, {"25500E-2", true},
      {"25501E-2", false}, {"1E-400", false},  {"0.000", true},
      {"", true},          {"-0", true},       {"9999999.0000000000000001", false},
      {".5", false},       {"5D0", true},
  };
  for (const auto& c : cases) {
    const NumberAnswer answer = parseNumberAnswer(c.line);
    EXPECT_EQ(answer.whole, c.whole) << c.line;
  }
}

}  // namespace
}  // namespace questmoor

// Reading one answer from a typed line: blanks, quotes, commas, and numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace questmoor {

// The text answer, or nothing when the line holds more than one item ("Redo from start").
std::optional<std::string> parseTextAnswer(std::string_view line);

struct NumberAnswer {
  enum class Kind { number, redo, overflow };
  Kind kind = Kind::redo;
  double value = 0;
  bool whole = true;  // no fraction in the digits typed (however small)
};

// A blank answer reads as 0; anything but one number with blanks around it is refused.
NumberAnswer parseNumberAnswer(std::string_view line);

}  // namespace questmoor

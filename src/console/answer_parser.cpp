// The rules of a typed answer: blanks around it dropped, quotes keep commas, one item only.
#include "console/answer_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace questmoor {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool onlyBlanks(std::string_view text) {
  return trimmed(text).empty();
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the number at the start of text (sign, digits, point, exponent), 0 when none.
std::size_t numberLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponentStart = j;
    while (j < text.size() && isDigit(text[j])) ++j;
    if (j > exponentStart) i = j;
  }
  return i;
}

// Whether a number as typed (from numberLength) is a whole number, decided on its digits, not on
// the rounded value: 255.00000000000001 is not 255, and 2.55E2 is.
bool isWholeNumber(std::string_view number) {
  std::string digits;
  std::size_t pointAt = 0;
  std::size_t i = 0;
  if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
  for (; i < number.size() && isDigit(number[i]); ++i) digits += number[i];
  pointAt = digits.size();
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && isDigit(number[i]); ++i) digits += number[i];
  }
  long exponent = 0;
  if (i < number.size()) {  // E or D, an optional sign, digits
    ++i;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    for (; i < number.size(); ++i) exponent = std::min(exponent * 10 + (number[i] - '0'), 1000000L);
    if (negative) exponent = -exponent;
  }
  // Every digit right of the point, once the exponent has moved it, must be a zero.
  const long point = static_cast<long>(pointAt) + exponent;
  for (std::size_t d = 0; d < digits.size(); ++d) {
    if (static_cast<long>(d) >= point && digits[d] != '0') return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> parseTextAnswer(std::string_view line) {
  const std::string_view text = trimmed(line);
  if (!text.empty() && text.front() == '"') {
    const std::size_t close = text.find('"', 1);
    if (close == std::string_view::npos) return std::string(text.substr(1));
    if (!onlyBlanks(text.substr(close + 1))) return std::nullopt;
    return std::string(text.substr(1, close - 1));
  }
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::string(text);
  if (!onlyBlanks(text.substr(comma + 1))) return std::nullopt;
  return std::string(trimmed(text.substr(0, comma)));
}

NumberAnswer parseNumberAnswer(std::string_view line) {
  std::string_view text = trimmed(line);
  const std::size_t comma = text.find(',');
  if (comma != std::string_view::npos) {
    if (!onlyBlanks(text.substr(comma + 1))) return {};
    text = trimmed(text.substr(0, comma));
  }
  if (text.empty()) return {NumberAnswer::Kind::number, 0};
  const std::size_t length = numberLength(text);
  if (length == 0 || length != text.size()) return {};
  std::string number(text);
  for (char& c : number) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  const double value = std::strtod(number.c_str(), nullptr);
  // The screens show single-precision numbers: an answer beyond their range cannot be held.
  if (std::isinf(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    return {NumberAnswer::Kind::overflow, 0};
  }
  return {NumberAnswer::Kind::number, value, isWholeNumber(text)};
}

}  // namespace questmoor

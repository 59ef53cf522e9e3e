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

bool isSign(char c) {
  return c == '+' || c == '-';
}

// A number as typed: a sign, digits with a point among them or not, and an exponent after E or D.
struct ScannedNumber {
  std::size_t length = 0;   // bytes of the text it takes, 0 when the text starts with none
  std::string digits;       // the digits before the exponent, without the point
  std::size_t pointAt = 0;  // how many of those stand left of the point
  long exponent = 0;        // capped far beyond any value a field takes
};

// The number at the start of text. An E or D without digits after it is no part of it.
ScannedNumber scanNumber(std::string_view text) {
  ScannedNumber number;
  std::size_t i = 0;
  if (i < text.size() && isSign(text[i])) ++i;
  for (; i < text.size() && isDigit(text[i]); ++i) number.digits += text[i];
  number.pointAt = number.digits.size();
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && isDigit(text[i]); ++i) number.digits += text[i];
  }
  if (number.digits.empty()) return {};
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    const bool negative = j < text.size() && text[j] == '-';
    if (j < text.size() && isSign(text[j])) ++j;
    const std::size_t exponentStart = j;
    long exponent = 0;
    for (; j < text.size() && isDigit(text[j]); ++j)
      exponent = std::min(exponent * 10 + (text[j] - '0'), 1000000L);
    if (j > exponentStart) {
      i = j;
      number.exponent = negative ? -exponent : exponent;
    }
  }
  number.length = i;
  return number;
}

// Whether a number is whole, decided on its digits as typed, not on the rounded value:
// 255.00000000000001 is not 255, and 2.55E2 is. Every digit right of the point, once the
// exponent has moved it, must be a zero.
bool isWholeNumber(const ScannedNumber& number) {
  const long point = static_cast<long>(number.pointAt) + number.exponent;
  for (std::size_t d = 0; d < number.digits.size(); ++d) {
    if (static_cast<long>(d) >= point && number.digits[d] != '0') return false;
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
  const ScannedNumber scanned = scanNumber(text);
  if (scanned.length == 0 || scanned.length != text.size()) return {};
  std::string number(text);
  for (char& c : number) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  const double value = std::strtod(number.c_str(), nullptr);
  // The screens show single-precision numbers: an answer beyond their range cannot be held.
  if (std::isinf(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    return {NumberAnswer::Kind::overflow, 0};
  }
  return {NumberAnswer::Kind::number, value, isWholeNumber(scanned)};
}

}  // namespace questmoor

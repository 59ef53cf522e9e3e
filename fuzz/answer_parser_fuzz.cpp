// Fuzzes the typed-answer rules: any line is an answer, a refusal or an overflow, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/answer_parser.h"

using namespace questmoor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  const auto text = parseTextAnswer(line);
  if (text && text->size() > line.size()) std::abort();

  const NumberAnswer number = parseNumberAnswer(line);
  if (number.kind == NumberAnswer::Kind::number && !std::isfinite(number.value)) std::abort();
  // Blanks around an answer never change what it reads as.
  const NumberAnswer padded = parseNumberAnswer(" " + std::string(line) + " ");
  if (padded.kind != number.kind) std::abort();
  if (padded.kind == NumberAnswer::Kind::number && padded.value != number.value) std::abort();
  return 0;
}

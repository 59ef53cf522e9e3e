// Every field of the party written and read through its FieldRef, checked on the file's bytes.
#include "party/field_ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "party/every_field.h"
#include "party/name_codes.h"

namespace questmoor {
namespace {

using testing::bytesOf;
using testing::everyField;
using testing::patternParty;

// The bytes a value of a field becomes in the file: little-endian numbers, a name as its codes.
std::vector<std::uint8_t> bytesFor(FieldRef field, const FieldValue& value) {
  const std::size_t width = bytesOf(field).length;
  std::vector<std::uint8_t> bytes;
  if (const auto* name = std::get_if<std::string>(&value)) {
    for (int position = 1; position <= nameLength; ++position)
      bytes.push_back(encodeName(*name, position).value());
    return bytes;
  }
  const std::uint32_t number = std::get<std::uint32_t>(value);
  for (std::size_t i = 0; i < width; ++i)
    bytes.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
  return bytes;
}

// The first offset where two images differ, so a failure names the byte.
std::optional<std::size_t> firstDifference(const std::vector<std::uint8_t>& a,
                                           const std::vector<std::uint8_t>& b) {
  const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (x == a.end() && y == b.end()) return std::nullopt;
  return static_cast<std::size_t>(x - a.begin());
}

// Two new values for a field: every bit of its width flipped, and its largest value.
std::vector<FieldValue> newValues(FieldRef field, const FieldValue& old) {
  if (field.kind().holds == Holds::name) return {std::string("Zed Ruby"), std::string("K-9 (ok)")};
  const std::size_t width = bytesOf(field).length;
  const std::uint32_t all = width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
  return {std::get<std::uint32_t>(old) ^ all, all};
}

// A write sets its field to the value the read then gives, and no other byte of the party as the
// file would hold it; writing the old value back gives the whole party as it was, so nothing
// beside the field (the loaded name codes included) was touched.
TEST(FieldRef, EachFieldIsWrittenAndReadAloneAtItsBytes) {
  const Party original = patternParty();
  const std::vector<std::uint8_t> originalBytes = encodeParty(original);
  const std::vector<FieldRef> fields = everyField();
  ASSERT_EQ(fields.size(), lastSlot * (memberFieldCount - 1 + itemSlotCount) + 1) << "all 241";
  for (const FieldRef field : fields) {
    SCOPED_TRACE(describe(field));
    const FieldValue old = field.read(original);
    for (const FieldValue& value : newValues(field, old)) {
      Party party = original;
      field.write(party, value);
      EXPECT_EQ(field.read(party), value);
      std::vector<std::uint8_t> expected = originalBytes;
      const std::vector<std::uint8_t> written = bytesFor(field, value);
      std::copy(written.begin(), written.end(),
                expected.begin() + static_cast<std::ptrdiff_t>(bytesOf(field).offset));
      EXPECT_EQ(firstDifference(encodeParty(party), expected), std::nullopt)
          << "only the field's own bytes change";
      field.write(party, old);
      EXPECT_EQ(party, original);
    }
  }
}

}  // namespace
}  // namespace questmoor

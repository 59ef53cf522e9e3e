// Offsets of the save-state fields: worked entries, block boundary and the spans of each table.
#include "save_state/save_state_layout.h"

#include <gtest/gtest.h>

namespace questmoor {
namespace {

// Pins where offsetOf, bytesPerMember and fieldRuns place the fields, against numbers written out
// by hand. Slots 1-4 live in a high block and slots 5-12 in a low one, so a table starts afresh at
// slot 5: strength is at 9991 for slot 4 but at 230 for slot 5. Single entries are checked first,
// then both ends of each member table in both blocks, then the merged runs of bytes that the
// fields occupy.
struct OffsetCase {
  Field field;
  MemberSlot slot;
  std::size_t offset;
};

TEST(SaveStateLayout, WorkedOffsets) {
  const OffsetCase cases[] = {
      {Field::currentHp, 1, 10012}, {Field::maximumMp, 4, 10042}, {Field::experience, 5, 430},
      {Field::name, 12, 578},       {Field::items, 12, 674},      {Field::strength, 4, 9991},
      {Field::strength, 5, 230},    {Field::currentMp, 6, 356},   {Field::experience, 2, 10055},
      {Field::experience, 12, 451}, {Field::name, 7, 538},        {Field::sexClass, 1, 10008},
      {Field::items, 1, 10108},     {Field::name, 1, 10076},      {Field::vitality, 12, 285},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "field " << static_cast<int>(c.field) << ", slot " << c.slot);
    EXPECT_EQ(offsetOf(c.field, c.slot), c.offset)
        << "field " << static_cast<int>(c.field) << " slot " << c.slot;
  }
}

// The last offsets are inclusive: experience for slots 5-12 is 430 to 453, eight members of three
// bytes, with slot 12 starting at 430 + 7 x 3 = 451.
struct SpanCase {
  Field field;
  std::size_t lowFirst, lowLast;    // slots 5-12
  std::size_t highFirst, highLast;  // slots 1-4
};

TEST(SaveStateLayout, EveryTableCoversItsSpan) {
  const SpanCase cases[] = {
      {Field::strength, 230, 237, 9988, 9991},     {Field::agility, 242, 249, 9992, 9995},
      {Field::intelligence, 254, 261, 9996, 9999}, {Field::luck, 266, 273, 10000, 10003},
      {Field::vitality, 278, 285, 10004, 10007},   {Field::sexClass, 290, 297, 10008, 10011},
      {Field::currentHp, 306, 321, 10012, 10019},  {Field::maximumHp, 330, 345, 10020, 10027},
      {Field::currentMp, 354, 369, 10028, 10035},  {Field::maximumMp, 378, 393, 10036, 10043},
      {Field::experience, 430, 453, 10052, 10063}, {Field::name, 522, 585, 10076, 10107},
      {Field::items, 618, 681, 10108, 10139},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "field " << static_cast<int>(c.field));
    const std::size_t width = bytesPerMember(c.field);
    EXPECT_EQ(offsetOf(c.field, 5), c.lowFirst);
    EXPECT_EQ(offsetOf(c.field, 12) + width - 1, c.lowLast);
    EXPECT_EQ(offsetOf(c.field, 1), c.highFirst);
    EXPECT_EQ(offsetOf(c.field, 4) + width - 1, c.highLast);
  }
}

TEST(SaveStateLayout, FieldBytesFormFewRunsThatNeverTouchTheGaps) {
  const std::vector<ByteRun> exact = fieldRuns(0);
  // Gaps that belong to the file and must never be written.
  for (const std::size_t gap :
       {238u, 241u, 302u, 305u, 394u, 429u, 10044u, 10051u, 10064u, 10075u, 10140u, 10171u}) {
    for (const auto& run : exact) {
      EXPECT_FALSE(gap >= run.offset && gap < run.end()) << "gap byte " << gap << " is written";
    }
  }
  // An overlap between runs would count bytes twice and push the sum above 398.
  std::size_t total = 0;
  for (const auto& run : exact) total += run.length;
  // 13 fields x 12 slots, their widths summed, plus two gold bytes.
  EXPECT_EQ(total, 12u * (6 * 1 + 4 * 2 + 3 + 8 + 8) + 2);
  // One run per table and block plus gold would be 27, while 157 fields listed singly would break
  // the limit, so adjoining slots have to be joined.
  EXPECT_LE(exact.size(), 32u);
  EXPECT_EQ(exact.back(), (ByteRun{10172, 2}));

  // The larger argument lets runs join across the gaps inside a block, but 682 to 9987 is too wide
  // for 1024, so two spans remain.
  const std::vector<ByteRun> spans = fieldRuns(1024);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0], (ByteRun{230, 682 - 230}));
  EXPECT_EQ(spans[1], (ByteRun{9988, 10174 - 9988}));
}

}  // namespace
}  // namespace questmoor

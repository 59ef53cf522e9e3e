// Class and item labels, letter for letter, and the rule that builds the high-bit item names.
#include <gtest/gtest.h>

#include <string>

#include "labels/class_names.h"
#include "labels/item_names.h"

namespace questmoor {
namespace {

TEST(Labels, Classes) {
  EXPECT_EQ(classLabel(0), "M Hero");
  EXPECT_EQ(classLabel(7), "M Goof-Off");
  EXPECT_EQ(classLabel(8), "F Hero");
  EXPECT_EQ(classLabel(15), "F Goof-Off");
  // Codes 8-15 are the female forms of codes 0-7, in the same order.
  for (int code = 0; code < 8; ++code) {
    EXPECT_EQ(classLabel(code).substr(2), classLabel(code + 8).substr(2)) << code;
    EXPECT_EQ(classLabel(code).substr(0, 2), "M ");
    EXPECT_EQ(classLabel(code + 8).substr(0, 2), "F ");
  }
}

TEST(Labels, Items) {
  struct Case {
    int code;
    std::string_view label;
  };
  const Case cases[] = {
      {0, "Cypress stick"},
      {1, "Club"},
      {9, "Iron Claw"},
      {24, "Falchon Sword"},
      {43, "Fightting Suit"},
      {77, "'empty somthing'"},
      {110, "Sailors Thigh Bone"},
      {116, "Spiders Web"},
      {127, "Sword Horned"},
      {128, "@Cypress stick"},
      {205, "@'empty somthing'"},
      {254, "@Black Raven"},
      {255, "nothing"},
  };
  for (const auto& c : cases) EXPECT_EQ(itemLabel(c.code), c.label) << c.code;
  // Every code with the high bit set but 255 is its base item with an "@".
  for (int code = 128; code < 255; ++code) {
    EXPECT_EQ(itemLabel(code).front(), '@') << code;
    EXPECT_EQ(itemLabel(code).substr(1), itemLabel(code - 128)) << code;
  }
}

}  // namespace
}  // namespace questmoor

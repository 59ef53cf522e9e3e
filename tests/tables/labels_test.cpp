// Class and item labels, letter for letter, and the rule that builds the high-bit item names.
#include <gtest/gtest.h>

#include "tables/class_names.h"
#include "tables/item_names.h"

namespace questmoor {
namespace {

TEST(Labels, Classes) {
  EXPECT_EQ(classLabel(0), "M Hero");
  EXPECT_EQ(classLabel(7), "M Goof-Off");
  EXPECT_EQ(classLabel(8), "F Hero");
  EXPECT_EQ(classLabel(15), "F Goof-Off");
  EXPECT_EQ(classCount, 16);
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
  EXPECT_EQ(itemCount, 256);
}

}  // namespace
}  // namespace questmoor

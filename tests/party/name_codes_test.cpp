// Name codes: decoding stored codes, encoding positions and sanitizing typed names.
#include "party/name_codes.h"

#include <gtest/gtest.h>

#include <set>

namespace questmoor {
namespace {

// Checks the code table and the three functions that work with it. Characters and codes must each
// be unique because the table is used in both directions. Sanitizing pads a name to eight
// positions, which gives the encoder a character at every one.
TEST(NameCodeTable, HasNoCharacterOrCodeTwice) {
  std::set<char> characters;
  std::set<int> codes;
  for (const auto& entry : nameCodeTable) {
    characters.insert(entry.character);
    codes.insert(entry.code);
  }
  EXPECT_EQ(characters.size(), 71u);
  EXPECT_EQ(codes.size(), 71u);
}

// A code without a character is skipped and does not end the name: 0x25, 0x00, 0x26 gives "AB".
// Code 63 is a real space and stays, even at the end.
TEST(NameCodes, Decode) {
  struct Case {
    NameCodes codes;
    std::string text;
  };
  const Case cases[] = {
      {{37, 11, 1, 63, 62, 36, 10, 112}, "Aa0 Zz9!"},
      {{0x25, 0x00, 0x26, 0, 0, 0, 0, 0}, "AB"},
      {{0x25, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F}, "A       "},
      {{0, 64, 103, 105, 113, 200, 255, 0}, ""},
      {{109, 110, 107, 111, 106, 108, 104, 63}, "()-?,.' "},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeName(c.codes), c.text);
}

TEST(NameCodes, EncodeByPosition) {
  EXPECT_EQ(encodeName("Bo", 1), 0x26);
  EXPECT_EQ(encodeName("Bo", 2), 0x19);
  EXPECT_EQ(encodeName("Bo", 3), std::nullopt);
  EXPECT_EQ(encodeName("Bo", 0), std::nullopt);
  EXPECT_EQ(encodeName("x'9 ", 2), 104);
  EXPECT_EQ(encodeName("x'9 ", 3), 10);
  EXPECT_EQ(encodeName("x'9 ", 4), 63);
}

TEST(NameCodes, Sanitize) {
  struct Case {
    std::string typed;
    std::string name;
  };
  // The literal with \xA9 is split because the "e" after it would otherwise be read as another hex
  // digit.
  const Case cases[] = {
      {"Ann#", "Ann     "},
      {"Al", "Al      "},
      {"ab09!(),", "ab09!(),"},
      {"-?.'xyzq", "-?.'xyzq"},
      {"A B", "A B     "},
      {"Jos\xC3\xA9"
       "e",
       "Jos e   "},                    // e with acute: one character, one space
      {"\xE2\x98\xBCok", " ok     "},  // a three-byte character is one position
      {"abcdefghij", "abcdefgh"},
      {"", "        "},
  };
  for (const auto& c : cases) EXPECT_EQ(sanitizeName(c.typed), c.name) << c.typed;
}

}  // namespace
}  // namespace questmoor

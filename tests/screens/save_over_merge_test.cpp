// "Save over it" as a table: each kind of field, changed since the load by the player, by the
// other program, by both or by neither, with the file rewritten in place or renamed over; the
// file's bytes and the party after the save, and a second save that asks nothing and keeps them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "party/every_field.h"
#include "save_state/save_state_codec.h"
#include "save_state/save_state_layout.h"
#include "screens/editor_harness.h"

namespace questmoor {
namespace {

using testing::bytesOf;
using testing::EditorHarness;
using testing::textAt;
using Bytes = std::vector<std::uint8_t>;

// A value of a field, and the bytes the file holds it as.
struct Stored {
  FieldValue value;
  Bytes bytes;
};

struct KindCase {
  std::string kind;
  FieldRef field;  // on the sheet of its member (any member's for the gold)
  MemberSlot sheet;
  // The player's change on that sheet, from the edit menu's first row, and what it stores.
  std::function<void(EditorHarness&)> edit;
  Stored player;
  Stored other;  // the other program's value of the field
  // Another field the other program changes too, and the player never: beside it in the file
  // (the same field of the next member, the next item slot), for the gold one of the high block.
  FieldRef neighbour;
  Bytes neighbourBytes;
};

// Types a number on a row of the sheet.
std::function<void(EditorHarness&)> typed(int row, std::string number) {
  return [=](EditorHarness& h) {
    h.enterRow(3, row);
    h.typeLine(number);
  };
}

// Types a name on the sheet's name row.
std::function<void(EditorHarness&)> typedName(std::string name) {
  return [=](EditorHarness& h) {
    h.enterRow(3, 2);
    h.typeLine(name);
  };
}

// Picks the entry that many lines below the first of a picker on a row of the sheet.
std::function<void(EditorHarness&)> picked(int row, int downs) {
  return [=](EditorHarness& h) {
    h.enterRow(3, row);
    h.press(key::down, downs);
    h.press(key::enter);
  };
}

// The fixture (screens/editor_harness.cpp) holds members in slots 1 and 7.
// clang-format off
const KindCase kinds[] = {
    {"a 1-byte number (slot 7's strength, 40)", FieldRef::member(7, Field::strength), 7,
     typed(4, "77"), {77u, {77}}, {91u, {91}},
     FieldRef::member(8, Field::strength), {33}},
    {"a 2-byte number (slot 1's maximum HP, 1000)", FieldRef::member(1, Field::maximumHp), 1,
     typed(11, "500"), {500u, {0xF4, 0x01}}, {770u, {0x02, 0x03}},
     FieldRef::member(2, Field::maximumHp), {0x34, 0x12}},
    // The player's value differs from the loaded one in its high byte only: the whole field is
    // the player's change, not its low byte.
    {"a 2-byte number, its high byte only (slot 7's maximum HP, 100 to 356)",
     FieldRef::member(7, Field::maximumHp), 7,
     typed(11, "356"), {356u, {0x64, 0x01}}, {770u, {0x02, 0x03}},
     FieldRef::member(8, Field::maximumHp), {0x34, 0x12}},
    {"a 2-byte number, its high byte only (slot 1's maximum HP, 1000 to 744)",
     FieldRef::member(1, Field::maximumHp), 1,
     typed(11, "744"), {744u, {0xE8, 0x02}}, {770u, {0x02, 0x03}},
     FieldRef::member(2, Field::maximumHp), {0x34, 0x12}},
    {"a 3-byte number, its top byte only (slot 1's experience, 9999999 to 38527)",
     FieldRef::member(1, Field::experience), 1,
     typed(13, "38527"), {38527u, {0x7F, 0x96, 0x00}}, {0x0A0B0Cu, {0x0C, 0x0B, 0x0A}},
     FieldRef::member(2, Field::experience), {0x01, 0x02, 0x03}},
    {"a 3-byte number (slot 7's experience, 0)", FieldRef::member(7, Field::experience), 7,
     typed(13, "1234567"), {1234567u, {0x87, 0xD6, 0x12}}, {0x0A0B0Cu, {0x0C, 0x0B, 0x0A}},
     FieldRef::member(8, Field::experience), {0x01, 0x02, 0x03}},
    // The other program's name holds two codes without a character: the party keeps them.
    {"a name (slot 1's, Brannoc)", FieldRef::member(1, Field::name), 1,
     typedName("Zed"), {std::string("Zed     "), {62, 15, 14, 63, 63, 63, 63, 63}},
     {std::string("Ulf   "), {57, 22, 16, 0, 255, 63, 63, 63}},
     FieldRef::member(2, Field::name), {38, 11, 24, 63, 63, 63, 63, 63}},
    {"a class (slot 7's, 11)", FieldRef::member(7, Field::sexClass), 7,
     picked(3, 3), {3u, {3}}, {5u, {5}},
     FieldRef::member(8, Field::sexClass), {4}},
    {"an item (slot 1's fourth, 128)", FieldRef::item(1, 4), 1,
     picked(18, 2), {2u, {2}}, {9u, {9}},
     FieldRef::item(1, 5), {17}},
    {"the gold (1234)", FieldRef::gold(), 7,
     typed(14, "4321"), {4321u, {0xE1, 0x10}}, {4369u, {0x11, 0x11}},
     FieldRef::member(4, Field::luck), {66}},
};
// clang-format on

enum class ChangedBy { player, otherProgram, both, neither };
struct WhoCase {
  std::string who;
  ChangedBy by;
};
const WhoCase whos[] = {{"the player", ChangedBy::player},
                        {"the other program", ChangedBy::otherProgram},
                        {"both", ChangedBy::both},
                        {"neither", ChangedBy::neither}};

// How the other program leaves its file: written over in place, a new one renamed over it, or
// a new one cut short after the last field (every field intact, the rest of the state gone).
enum class Written { inPlace, renamedOver, cutShort };
const std::pair<Written, std::string> writtens[] = {
    {Written::inPlace, ", rewritten in place"},
    {Written::renamedOver, ", a new file renamed over it"},
    {Written::cutShort, ", a new file cut short after the last field"}};

void put(Bytes& bytes, FieldRef field, const Bytes& value) {
  const ByteRun run = bytesOf(field);
  ASSERT_EQ(value.size(), run.length);
  std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(run.offset));
}

// The party as the file would hold it is the file: every field of the party is the file's.
::testing::AssertionResult partyIsTheFile(const Party& party, const Bytes& file) {
  const Bytes encoded = encodeParty(party);
  for (const ByteRun& run : fieldRuns(0)) {
    for (std::size_t i = run.offset; i < run.end(); ++i) {
      if (encoded[i] != file[i]) {
        return ::testing::AssertionFailure()
               << "byte " << i << ": the party holds " << +encoded[i] << ", the file " << +file[i];
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Two files' bytes are the same, or the first offset where they differ.
::testing::AssertionResult sameBytes(const Bytes& file, const Bytes& expected) {
  if (file.size() != expected.size())
    return ::testing::AssertionFailure() << file.size() << " bytes, not " << expected.size();
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] != expected[i]) {
      return ::testing::AssertionFailure()
             << "byte " << i << " is " << +file[i] << ", not " << +expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(SaveOverMerge, EveryKindOfFieldByWhoChangedIt) {
  for (const KindCase& k : kinds) {
    for (const WhoCase& w : whos) {
      for (const auto& way : writtens) {
        const Written written = way.first;
        SCOPED_TRACE(k.kind + ", changed by " + w.who + way.second);
        const bool player = w.by == ChangedBy::player || w.by == ChangedBy::both;
        const bool other = w.by == ChangedBy::otherProgram || w.by == ChangedBy::both;
        EditorHarness h;
        const Bytes loaded = testing::fixtureSaveState();
        const FieldValue loadedValue = [&] {
          Party party;
          decodeParty(loaded, party);
          return k.field.read(party);
        }();

        h.openSheet(k.sheet);
        if (player) k.edit(h);
        h.press(key::escape, 2);
        h.press("2");
        const std::size_t question = h.mark();
        // The other program writes the file once the player has asked for the save.
        Bytes newer = loaded;
        put(newer, k.neighbour, k.neighbourBytes);
        if (other) put(newer, k.field, k.other.bytes);
        newer[238] ^= 0xFF;  // outside the fields
        h.terminal.onKeyTaken(question - 1, [&] {
          if (written == Written::renamedOver) {
            h.replaceFile(newer);
          } else if (written == Written::cutShort) {
            h.replaceFile(Bytes(newer.begin(), newer.begin() + saveStateExtent + 3));
          } else {
            h.fake.disk.rewrite(h.savePath, newer);
          }
        });
        h.press("y");
        const std::size_t confirmation = h.mark();
        Bytes afterSaveOver;
        h.terminal.onKeyTaken(confirmation, [&] { afterSaveOver = h.fileBytes(); });
        h.press("x");
        const std::size_t secondSave = h.press("2");
        h.press("x");
        h.press("4");
        ASSERT_EQ(h.run(), ExitStatus::done);

        ASSERT_EQ(textAt(h.frame(question), 16, 15),
                  "Press Y to save over it, any other key to go back.");
        EXPECT_EQ(textAt(h.frame(question), 18, 15),
                  written == Written::cutShort
                      ? "It is shorter than when loaded; Y puts the rest back as loaded."
                      : "");
        // Cut short, the file gets the rest of the state back as loaded, which is the rest of
        // the other program's: the same file in the end.
        EXPECT_EQ(textAt(h.frame(confirmation), 15, 15), "Save complete! press  buttons!");
        Bytes expected = newer;
        if (player) put(expected, k.field, k.player.bytes);
        EXPECT_TRUE(sameBytes(afterSaveOver, expected))
            << "every byte of the file after the save over it";

        const Party& party = h.editor.session.party();
        const FieldValue& shown = player ? k.player.value : other ? k.other.value : loadedValue;
        EXPECT_EQ(k.field.read(party), shown) << "the sheet shows the field's merged value";
        EXPECT_TRUE(partyIsTheFile(party, expected)) << "and every other field the file's";

        EXPECT_EQ(textAt(h.frame(secondSave), 15, 15), "Save complete! press  buttons!")
            << "the next save asks nothing";
        EXPECT_EQ(textAt(h.frame(secondSave), 16, 15), "");
        EXPECT_TRUE(sameBytes(h.fileBytes(), expected)) << "and keeps the merged values";
      }
    }
  }
}

}  // namespace
}  // namespace questmoor

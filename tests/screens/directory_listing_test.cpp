// The load dialog's listing: cells on the 18-column grid, whatever the names hold.
#include "screens/directory_listing.h"

#include <gtest/gtest.h>

#include "common/utf8.h"
#include "screens/editor_harness.h"

namespace questmoor {
namespace {

using testing::EditorHarness;

TEST(DirectoryListing, CellsAreEighteenColumnsWide) {
  // Flat fields: GCC 12 at -O3 warns that nested aggregates of strings may be used uninitialized.
  struct Case {
    std::string name;
    bool directory;
    std::string cell;
  };
  const Case cases[] = {
      {"game.sav", false, "game    .sav      "},
      {"saves", true, "saves   .   <DIR> "},
      {".", true, ".           <DIR> "},
      {"..", true, "..          <DIR> "},
      {"a.b", false, "a       .b        "},
      {"README", false, "README  .         "},
      {"a long name.sav", false, "a long name.sav                     "},
      {"eightchr.sav", false, "eightchr.sav      "},  // the widest short cell: 12 columns
      {"ninechars.sa", false, "ninechars.sa" + std::string(24, ' ')},
      {"eightchr.save", false, "eightchr.save" + std::string(23, ' ')},
      {"\u65E5\u672C\u8A9E\u306E.sav", false, "\u65E5\u672C\u8A9E\u306E.sav      "},
      {"\u65E5\u672C\u8A9E\u306Ex.sav", false,
       "\u65E5\u672C\u8A9E\u306Ex.sav" + std::string(23, ' ')},
      {"00001" + std::string(246, 'x') + ".sav", false,  // the longest name: 15 cells
       "00001" + std::string(246, 'x') + ".sav" + std::string(15, ' ')},
      {"longername", true, "longername  <DIR> "},
      {"a much longer folder", true, "a much longer folder          <DIR> "},
      {".hidden", false, ".hidden .         "},
      {"日本.sav", false, "日本    .sav      "},           // two wide characters: four columns
      {"e\u0301.sav", false, "e\u0301       .sav      "},  // a combining mark takes no column
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DirectoryEntry entry{c.name, c.directory};
    EXPECT_EQ(listingCell(entry), c.cell);
    EXPECT_EQ(textWidth(listingCell(entry)) % 18, 0u);
  }
}

// A folder as the load dialog lists it: its path, four cells to a row on the 18-column grid
// (wide names included), the free space, and the prompt on the row after.
TEST(DirectoryListing, FoldersAsTheDialogListsThem) {
  struct Case {
    std::string what;
    std::vector<std::u8string> files;
    std::vector<std::string> folders;
    std::vector<std::string> rows;  // rows 2 on, up to the free space
  };
  const Case cases[] = {
      {"five files and a folder",
       {u8"b.sav", u8"a.sav", u8"c.sav", u8"d.sav", u8"e.sav"},
       {"old"},
       {".           <DIR> ..          <DIR> a       .sav      b       .sav",
        "c       .sav      d       .sav      e       .sav      old     .   <DIR>"}},
      // The cell after a wide name starts at column 55, on the grid.
      {"wide names",
       {u8"日本.sav", u8"日本x.sav"},
       {},
       {".           <DIR> ..          <DIR> 日本    .sav      日本x   .sav"}},
      // Controls that reorder or hide text (a right-to-left override, an isolate, a direction
      // mark) never reach the terminal: each is a '?' of one column, as a control character is.
      {"invisible controls",
       {u8"a\u202Eb.sav", u8"c\u2066d.sav", u8"\u200Fz.sav"},
       {},
       {".           <DIR> ..          <DIR> a?b     .sav      c?d     .sav", "?z      .sav"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorHarness h;
    h.fake.disk.remove(h.savePath);
    for (const auto& name : c.files) h.fake.disk.put(std::string(name.begin(), name.end()), {});
    for (const auto& name : c.folders)
      h.fake.disk.makeFolder(std::string(name.begin(), name.end()));
    h.press("1");
    EXPECT_EQ(h.run(), ExitStatus::failureReport);  // the keys run out at the prompt
    const ScreenModel& screen = h.frame(1);
    EXPECT_EQ(screen.rowText(1), "/saves");
    int row = 2;
    for (const auto& text : c.rows) EXPECT_EQ(screen.rowText(row++), text);
    EXPECT_TRUE(screen.rowText(row).ends_with(" Bytes free")) << screen.rowText(row);
    EXPECT_EQ(screen.rowText(row + 1), "Load what file?");
  }
}

}  // namespace
}  // namespace questmoor

// The load dialog's listing: cells on the 18-column grid, whatever the names hold.
#include "screens/directory_listing.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

#include "common/utf8.h"
#include "screens/editor_harness.h"

namespace questmoor {
namespace {

using testing::EditorHarness;

TEST(DirectoryListing, CellsAreEighteenColumnsWide) {
  setlocale(LC_CTYPE, "C.UTF-8");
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
  setlocale(LC_CTYPE, "C");
}

TEST(DirectoryListing, ListsTheFolderFourToARowThenFreeSpace) {
  EditorHarness h;
  std::filesystem::remove(h.savePath);
  for (const char* name : {"b.sav", "a.sav", "c.sav", "d.sav", "e.sav"})
    testing::writeBytes(h.dir.file(name), {});
  std::filesystem::create_directory(h.dir.file("old"));
  const testing::WorkingDirectory inside(h.dir.path());
  h.press("1");
  EXPECT_EQ(h.run(), ExitStatus::failureReport);  // the keys run out at the prompt
  const ScreenModel& screen = h.frame(1);
  EXPECT_EQ(screen.rowText(1), std::filesystem::canonical(h.dir.path()).string());
  EXPECT_EQ(screen.rowText(2),
            ".           <DIR> ..          <DIR> a       .sav      b       .sav");
  EXPECT_EQ(screen.rowText(3),
            "c       .sav      d       .sav      e       .sav      old     .   <DIR>");
  EXPECT_TRUE(screen.rowText(4).ends_with(" Bytes free")) << screen.rowText(4);
  EXPECT_EQ(screen.rowText(5), "Load what file?");
}

TEST(DirectoryListing, WideNamesKeepTheGrid) {
  setlocale(LC_CTYPE, "C.UTF-8");
  EditorHarness h;
  std::filesystem::remove(h.savePath);
  // UTF-8 names as such (a plain string would be the ANSI code page on Windows).
  for (const char8_t* name : {u8"日本.sav", u8"日本x.sav"})
    testing::writeBytes(h.dir.path() / name, {});
  const testing::WorkingDirectory inside(h.dir.path());
  h.press("1");
  h.run();
  const ScreenModel& screen = h.frame(1);
  // The cell after the wide name starts at column 55, on the grid.
  EXPECT_EQ(screen.cell(2, 37).character, U'日');
  EXPECT_EQ(screen.cell(2, 55).character, U'日');
  EXPECT_EQ(screen.rowText(2),
            ".           <DIR> ..          <DIR> 日本    .sav      日本x   .sav");
  setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace questmoor

// The folder of the web page: the files the player gave it (picked with Open, dropped on the
// page, or the files of a folder chosen) and a chosen folder's subfolders, and the free space the
// browser says the page may use.
#include <emscripten.h>

#include "common/failure.h"
#include "page_text_web.h"
#include "platform/native_system.h"

// clang-format off
EM_JS(char*, pageFolderName, (), { return questmoorPage.cText(questmoorPage.folderName()); });
// Counted for the listing, which comes before a load (the page looks the name typed next up
// afresh: web/page/names.js).
EM_JS(int, pageFileCount, (), { return questmoorPage.fileNames(true).length; });
EM_JS(char*, pageFileName, (int index), { return questmoorPage.cText(questmoorPage.fileNames()[index]); });
EM_JS(int, pageSubfolderCount, (), { return questmoorPage.folderNames().length; });
EM_JS(char*, pageSubfolderName, (int index), {
  return questmoorPage.cText(questmoorPage.folderNames()[index]);
});
EM_ASYNC_JS(double, pageFreeBytes, (), { return await questmoorPage.freeBytes(); });
// clang-format on

namespace questmoor {

namespace {

// The files given to the web page, as the program's Folder (see system/folder.h).
class PageFolder final : public Folder {
 public:
  std::string path() override { return takePageText(pageFolderName()); }

  std::vector<DirectoryEntry> entries() override {
    // "." stands for the page's own set of files, as it stands for the folder in a terminal: the
    // listing is never empty, and a file given while the prompt waits can still be named.
    std::vector<DirectoryEntry> listed{{".", true}};
    const int count = pageFileCount();
    for (int index = 0; index < count; ++index)
      listed.push_back({takePageText(pageFileName(index)), false});
    // A chosen folder's subfolders, whose files are named by their paths ("sub/x.sav").
    const int folders = pageSubfolderCount();
    for (int index = 0; index < folders; ++index)
      listed.push_back({takePageText(pageSubfolderName(index)), true});
    return listed;
  }

  double freeBytes() override { return pageFreeBytes(); }
};

}  // namespace

std::unique_ptr<Folder> NativeSystem::makeFolder() {
  return std::make_unique<PageFolder>();
}

}  // namespace questmoor

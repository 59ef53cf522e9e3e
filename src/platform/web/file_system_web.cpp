// The save-state file in the web page: a file the player gave the page, read into the page when
// opened. A file with a writable handle (the File System Access API) is written in place at the
// sync: the changed spans into that same file, then read back from it. A file without one (a
// browser without that API, a dropped file) is offered as a download of the whole edited file.
// The page's script (web/page/open_files.js) keeps the bytes; a PageFile holds its number for an
// open file.
#include <emscripten.h>

#include <array>

#include "common/failure.h"
#include "platform/native_system.h"

// clang-format off
EM_ASYNC_JS(int, pageOpenFile, (const char* name, int create), {
  return await questmoorPage.openFile(UTF8ToString(name), create !== 0);
});
EM_ASYNC_JS(int, pageFileThere, (const char* name), {
  return (await questmoorPage.fileThere(UTF8ToString(name))) ? 1 : 0;
});
EM_JS(double, pageFileNumber, (int file), { return questmoorPage.openInfo(file).number; });
EM_JS(double, pageFileGeneration, (int file), { return questmoorPage.openInfo(file).generation; });
EM_JS(double, pageFileSize, (int file), { return questmoorPage.openInfo(file).size; });
EM_JS(int, pageReadAt, (int file, double offset, std::uint8_t* into, int length), {
  return questmoorPage.readAt(file, offset, HEAPU8.subarray(into, into + length));
});
EM_JS(int, pageWriteAt, (int file, double offset, const std::uint8_t* bytes, int length), {
  return questmoorPage.writeAt(file, offset, HEAPU8.slice(bytes, bytes + length));
});
EM_ASYNC_JS(int, pageTruncate, (int file, double size), { return await questmoorPage.truncate(file, size); });
EM_ASYNC_JS(int, pageSync, (int file), { return await questmoorPage.sync(file); });
EM_ASYNC_JS(int, pageReopen, (int file), { return await questmoorPage.reopen(file); });
EM_JS(void, pageCloseFile, (int file), { questmoorPage.closeFile(file); });
// clang-format on

namespace questmoor {
namespace {

// What the page's script gives for a refusal, as the program's message (web/page/files.js,
// failureOf).
constexpr std::array pageFailures{
    message::deviceIoError,        // 0: unused
    message::fileNotFound,         // 1: no such file given to the page, or gone from its folder
    message::permissionDenied,     // 2: the browser or the player refused the writing
    message::diskFull,             // 3: the storage's quota
    message::deviceIoError,        // 4: any other refusal
    message::pathFileAccessError,  // 5: a folder, or a file locked by another writer
};

// A page call's result: a number, or the negated code of a failure.
int checked(int result) {
  if (result >= 0) return result;
  const auto code = static_cast<std::size_t>(-result);
  throw Failure(code < pageFailures.size() ? pageFailures[code] : message::deviceIoError);
}

class PageFile final : public SystemFile {
 public:
  explicit PageFile(int number) : number_(number) {}
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;
  ~PageFile() override {
    if (!closed_) pageCloseFile(number_);
  }

  void close() override {
    // The page's writer was closed, and its failure reported, at the sync; here the page only
    // forgets the open file.
    closed_ = true;
    pageCloseFile(number_);
  }

  std::size_t readAt(std::size_t offset, std::span<std::uint8_t> into) override {
    return static_cast<std::size_t>(checked(pageReadAt(
        number_, static_cast<double>(offset), into.data(), static_cast<int>(into.size()))));
  }

  std::size_t writeAt(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    const int put = checked(pageWriteAt(number_, static_cast<double>(offset), bytes.data(),
                                        static_cast<int>(bytes.size())));
    if (put == 0) throw Failure(message::deviceIoError);
    return static_cast<std::size_t>(put);
  }

  std::size_t sizeAllowingGrowthTo(std::size_t) override {
    // A page's files have no size limit of the process.
    return static_cast<std::size_t>(pageFileSize(number_));
  }

  void truncateTo(std::size_t size) noexcept override {
    // On the way out of a save that failed or was refused; the reason on its way says what
    // happened, and the page reports none of its own here.
    (void)pageTruncate(number_, static_cast<double>(size));
  }

  bool takeBlocks(std::size_t, std::size_t) override {
    // Nothing to take: the browser writes the file whole when its writer closes, so a full disk
    // fails at the sync, and nothing of the file has changed then.
    return true;
  }

  void sync() override { checked(pageSync(number_)); }

  std::unique_ptr<SystemFile> forReadBack() override {
    // The file read again through its handle (or the download's bytes read back from what the
    // browser was handed), not the page's copy of what was written.
    return std::make_unique<PageFile>(checked(pageReopen(number_)));
  }

  FileIdentity identity() override {
    // The same file given to the page, changed by no one but this editor since: the page counts
    // a generation up when a file's time of change is not the one it last saw or wrote.
    return FileIdentity{static_cast<std::uint64_t>(pageFileNumber(number_)),
                        static_cast<std::uint64_t>(pageFileGeneration(number_)),
                        static_cast<std::uint64_t>(pageFileSize(number_))};
  }

 private:
  int number_;
  bool closed_ = false;
};

// The files given to the web page as the FileSystem a save-state file is opened through: the
// page's script keeps them.
class PageFileSystem final : public FileSystem {
 public:
  std::unique_ptr<SystemFile> open(std::string_view name, Creation creation) override {
    if (name.empty()) throw Failure(message::badFileNameOrNumber);
    if (name.find('\0') != std::string_view::npos) throw Failure(message::badFileName);
    // The page can only name a file the player gave it: a name that is not there is never made,
    // but a given file deleted since is made again where creation allows it.
    return std::make_unique<PageFile>(checked(
        pageOpenFile(std::string(name).c_str(), creation == Creation::createMissing ? 1 : 0)));
  }

  bool missing(std::string_view name) override {
    return pageFileThere(std::string(name).c_str()) == 0;
  }
};

}  // namespace

std::unique_ptr<FileSystem> NativeSystem::makeFiles() {
  return std::make_unique<PageFileSystem>();
}

}  // namespace questmoor

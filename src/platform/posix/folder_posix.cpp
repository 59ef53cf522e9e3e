// The folder on POSIX: getcwd, readdir (links followed to tell folders) and statvfs.
#include <dirent.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "common/failure.h"
#include "platform/errno_messages.h"
#include "platform/native_system.h"

namespace questmoor {

namespace {

// The folder the program runs in on POSIX, as the program's Folder (see system/folder.h).
class PosixFolder final : public Folder {
 public:
  std::string path() override {
    std::string name(4096, '\0');
    while (::getcwd(name.data(), name.size()) == nullptr) {
      if (errno != ERANGE) failWithErrno(errno);
      name.resize(name.size() * 2);
    }
    name.resize(name.find('\0'));
    return name;
  }

  std::vector<DirectoryEntry> entries() override {
    const std::string here = ".";
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(here.c_str()), ::closedir);
    if (!folder) failWithErrno(errno);
    std::vector<DirectoryEntry> listed;
    for (;;) {
      errno = 0;
      const dirent* found = ::readdir(folder.get());
      if (found == nullptr) {
        if (errno != 0) failWithErrno(errno);
        break;
      }
      DirectoryEntry entry{found->d_name, found->d_type == DT_DIR};
      if (found->d_type == DT_UNKNOWN || found->d_type == DT_LNK) {
        // Follow links and ask the file system when the folder did not say what the entry is.
        std::unique_ptr<DIR, int (*)(DIR*)> probe(::opendir((here + "/" + entry.name).c_str()),
                                                  ::closedir);
        entry.directory = probe != nullptr;
      }
      listed.push_back(std::move(entry));
    }
    return listed;
  }

  double freeBytes() override {
    struct statvfs disk {};
    if (::statvfs(".", &disk) != 0) failWithErrno(errno);
    return static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize);
  }
};

}  // namespace

std::unique_ptr<Folder> NativeSystem::makeFolder() {
  return std::make_unique<PosixFolder>();
}

}  // namespace questmoor

// The folder on POSIX: getcwd, readdir (links followed to tell folders) and statvfs.
#include <dirent.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "common/failure.h"
#include "platform/errno_messages.h"
#include "platform/system_calls.h"

namespace questmoor::native {

std::string currentFolder() {
  std::string path(4096, '\0');
  while (::getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) failWithErrno(errno);
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  return path;
}

std::vector<DirectoryEntry> currentFolderEntries() {
  const std::string path = ".";
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
  if (!folder) failWithErrno(errno);
  std::vector<DirectoryEntry> entries;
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
      std::unique_ptr<DIR, int (*)(DIR*)> probe(::opendir((path + "/" + entry.name).c_str()),
                                                ::closedir);
      entry.directory = probe != nullptr;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

double currentFolderFreeBytes() {
  struct statvfs disk {};
  if (::statvfs(".", &disk) != 0) failWithErrno(errno);
  return static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize);
}

}  // namespace questmoor::native

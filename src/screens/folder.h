// The folder the load dialog lists: its path, its entries and the free space of its disk. One
// implementation per system (folder_posix.cpp, folder_windows.cpp).
#pragma once

#include <string>
#include <vector>

namespace questmoor {

struct DirectoryEntry {
  std::string name;  // UTF-8; what the system could not give as text is U+FFFD
  bool directory = false;
};

// The current folder's full path. Throws a Failure.
std::string currentFolder();

// Every entry of a folder, "." and ".." first, sorted by name. Throws a Failure ("File not found"
// for a folder with no entry at all).
std::vector<DirectoryEntry> readDirectory(const std::string& path);

// Entries in the listing's order ("." and ".." first, then by name); "File not found" for none.
std::vector<DirectoryEntry> sortedListing(std::vector<DirectoryEntry> entries);

// The bytes free for the user on the disk that holds a folder. Throws a Failure.
double freeBytes(const std::string& path);

}  // namespace questmoor

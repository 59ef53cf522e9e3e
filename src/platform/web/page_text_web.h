// Text that the page's script hands to the program: a UTF-8 string the script allocated.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

namespace questmoor {

// Takes over a string the page allocated with _malloc (nothing: an empty text).
inline std::string takePageText(char* text) {
  const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
  return owned ? std::string(owned.get()) : std::string();
}

}  // namespace questmoor

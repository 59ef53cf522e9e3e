// How long a lone Esc byte waits for the rest of a key's sequence, in both terminal backends.
#pragma once

#include <chrono>

namespace questmoor {

// Esc must not wait a second for a sequence that never comes.
inline constexpr std::chrono::milliseconds defaultEscapeDelay{25};

// The ESCDELAY environment variable in milliseconds where it is a sensible number, else 25 ms.
std::chrono::milliseconds escapeDelay();

}  // namespace questmoor

// How long a lone Esc byte waits for the rest of a key's sequence, and a report for its end.
#pragma once

#include <chrono>

namespace questmoor {

// Esc must not wait a second for a sequence that never comes.
inline constexpr std::chrono::milliseconds defaultEscapeDelay{25};

// A terminal report (a mouse click, a colour or title reply) cut by a slow link: once its start
// came together, its rest is awaited this long after its introducer, and what comes later is
// keys again; a person never types Esc and the report's introducer within the escape delay
// (unless a slow link sends them together, and then an Enter gives them away).
inline constexpr std::chrono::milliseconds reportTimeLimit{1000};

// The ESCDELAY environment variable in milliseconds where it is a sensible number, else 25 ms.
std::chrono::milliseconds escapeDelay();

}  // namespace questmoor

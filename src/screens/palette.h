// The colours the screens use, as the PC text palette numbers them.
#pragma once

namespace questmoor::colour {

inline constexpr int darkGrey = 8;      // what cannot be chosen now
inline constexpr int lightBlue = 9;     // the title, the credit at the goodbye
inline constexpr int yellow = 14;       // the credit on the menu, headings
inline constexpr int brightWhite = 15;  // everything else

}  // namespace questmoor::colour

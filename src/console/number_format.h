// The number format of every value on the screens: sign position, up to 7 digits, one space.
#pragma once

#include <string>

namespace questmoor {

// " 12 ", "-3 ", " .5 ", " 1E+07 ", " 1.677722E+07 ".
std::string formatNumber(double value);

}  // namespace questmoor

// Formatting numbers with seven significant digits, like the screens have always shown them.
#include "console/number_format.h"

#include <cmath>
#include <cstdio>

namespace questmoor {

std::string formatNumber(double value) {
  const bool negative = std::signbit(value) && value != 0.0;
  char digits[40];
  std::snprintf(digits, sizeof digits, "%.7G", std::fabs(value));
  std::string body = digits;
  // Fractions show no zero before the point: one half is .5.
  if (body.size() > 1 && body[0] == '0' && body[1] == '.') body.erase(0, 1);
  return std::string(negative ? "-" : " ") + body + " ";
}

}  // namespace questmoor

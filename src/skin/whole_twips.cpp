/*
 * Rounds a length first and limits it to int afterwards, which keeps the cast in range.
 */
#include "skin/whole_twips.h"

#include "base/numeric.h"

#include <cmath>
#include <limits>

namespace vyro::skin {

int WholeTwips(double twips) {
  // NaN fails both comparisons below, so it would reach the cast, where the result is undefined.
  if (std::isnan(twips)) return 0;
  const double whole = RoundHalfEven(twips);
  if (whole >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (whole <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(whole);
}

int NonNegative(int length) { return length < 0 ? 0 : length; }

}  // namespace vyro::skin

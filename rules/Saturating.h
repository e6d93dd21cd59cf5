// Stored counts (the gem bank, scores, prompt counts) grow by sums that could pass the largest
// int; they stop at the int's ends instead of wrapping, so a stored count never turns negative.
#pragma once

#include <limits>

namespace aerolune {

constexpr int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace aerolune

// Balance arithmetic: profile balances are 32-bit in the store, so a credit or a debit stops at the
// ends of the range instead of wrapping round to the opposite sign.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

inline int SaturatingAdd(int balance, std::int64_t amount) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    return static_cast<int>(sum < lo ? lo : (sum > hi ? hi : sum));
}

// A float amount as the whole number a mission counts: truncated towards zero, and kept inside the
// int range (a float beyond it, or NaN, would have no int value at all).
inline int TruncatedCount(float value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(static_cast<double>(value));
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

}  // namespace game

// ExtensionClass: the compact number format of every money, health, armour and reward label
// (1.5K, 2.25M). The free functions are the same operations for callers that read better without
// the class name.
#pragma once

#include <string>

namespace game {

// Below 1,000 the value rounded to a whole number ("-5", "999"); then K, M, B and T with at most
// 1, 2, 3 and 3 decimals, trailing zeros dropped ("1.5K", "2.25M", "2.147B"). Rounding is half away
// from zero on the exact value, so 1,250 is "1.3K" and 999,999 is "1000K".
std::string ToKMB(float num);
// Goes through float first, as every balance label does: 999,999,999 is the float 10^9, "1B".
std::string ToKMB(int num);
// The same, but below 1,000 always one decimal ("12.0").
std::string ToKMBonedecimalplace(float num);

struct ExtensionClass {
    static std::string ToKMB(float num) { return game::ToKMB(num); }
    static std::string ToKMB(int num) { return game::ToKMB(num); }
    static std::string ToKMBonedecimalplace(float num) { return game::ToKMBonedecimalplace(num); }
};

}  // namespace game

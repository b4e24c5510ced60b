#include "game/economy/number_format.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace game {

namespace {

// A float reaches 3.4e38 and its exact value is what gets rounded, so the scaled forms work on it
// as an exact fraction in 128-bit integers: doubles would round 1.05 or 225.5 in binary before we
// got to decide the half.
__extension__ typedef unsigned __int128 Wide;

std::string WideToString(Wide v) {
    char digits[48];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    std::string out;
    out.reserve(static_cast<std::size_t>(n));
    while (n > 0) out.push_back(digits[--n]);
    return out;
}

std::string NotANumber(float num) {
    if (std::isnan(num)) return "NaN";
    return num < 0 ? "-Infinity" : "Infinity";
}

// A finite, positive `num` divided by `unit`, rounded half away from zero to `decimals` places,
// trailing zeros and point dropped, then `suffix`.
std::string Scaled(float num, std::uint64_t unit, int decimals, const char* suffix) {
    // num = mantissa * 2^exponent exactly, with a 24-bit integer mantissa.
    int exponent = 0;
    const float fraction = std::frexp(num, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
    exponent -= 24;

    std::uint64_t tenths = 1;  // 10^decimals
    for (int i = 0; i < decimals; ++i) tenths *= 10;
    // num / (unit / 10^decimals) = numerator / denominator, both exact.
    Wide numerator = mantissa;
    Wide denominator = unit / tenths;
    if (exponent >= 0) {
        numerator <<= exponent;
    } else {
        denominator <<= -exponent;
    }
    Wide shown = numerator / denominator;
    if (2 * (numerator % denominator) >= denominator) ++shown;

    const Wide whole = shown / tenths;
    auto frac = static_cast<std::uint64_t>(shown % tenths);
    int digits = decimals;
    while (digits > 0 && frac % 10 == 0) {
        frac /= 10;
        --digits;
    }
    if (digits == 0) return fmt::format("{}{}", WideToString(whole), suffix);
    return fmt::format("{}.{:0{}}{}", WideToString(whole), frac, digits, suffix);
}

// The rows from 1,000 up; the caller has handled everything below.
std::string Thousands(float num) {
    const double v = num;
    if (v < 1e6) return Scaled(num, 1'000, 1, "K");
    if (v < 1e9) return Scaled(num, 1'000'000, 2, "M");
    if (v < 1e12) return Scaled(num, 1'000'000'000, 3, "B");
    return Scaled(num, 1'000'000'000'000, 3, "T");
}

// `value` is a whole number held exactly in a double; printed digit for digit.
std::string Whole(double value) {
    if (value == 0.0) return "0";  // also -0: a label never shows "-0"
    return fmt::format("{:.0f}", value);
}

}  // namespace

std::string ToKMB(float num) {
    if (!std::isfinite(num)) return NotANumber(num);
    // A float is exact in a double, and std::round rounds halves away from zero exactly.
    if (static_cast<double>(num) < 1e3) return Whole(std::round(static_cast<double>(num)));
    return Thousands(num);
}

std::string ToKMB(int num) {
    return ToKMB(static_cast<float>(num));
}

std::string ToKMBonedecimalplace(float num) {
    if (!std::isfinite(num)) return NotANumber(num);
    if (static_cast<double>(num) >= 1e3) return Thousands(num);
    // num * 10 needs 28 bits of mantissa: exact in a double, so the rounding sees the true value.
    const double tenths = std::round(static_cast<double>(num) * 10.0);
    if (tenths == 0.0) return "0.0";
    // Negatives of any size land here, so no integer type holds the tenths; they are a whole
    // number in a double, and splitting off the last digit keeps both parts exact.
    const double magnitude = std::fabs(tenths);
    const double lastDigit = std::fmod(magnitude, 10.0);
    return fmt::format("{}{:.0f}.{:.0f}", tenths < 0 ? "-" : "", (magnitude - lastDigit) / 10.0, lastDigit);
}

}  // namespace game

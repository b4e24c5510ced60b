#include "game/economy/number_format.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace game {

namespace {
// `value` / `unit` with at most `decimals` decimals (half away from zero), trailing zeros dropped.
// Scaling by unit / 10^decimals in one division keeps exact halves such as 1,050 -> 10.5 exact.
std::string Scaled(double value, double unit, int decimals, const char* suffix) {
    const double step = unit / std::pow(10.0, decimals);
    const auto n = static_cast<long long>(std::llround(value / step));
    long long denom = 1;
    for (int i = 0; i < decimals; ++i) denom *= 10;
    const long long whole = n / denom;
    long long frac = n % denom;
    if (frac < 0) frac = -frac;
    int digits = decimals;
    while (digits > 0 && frac % 10 == 0) {
        frac /= 10;
        --digits;
    }
    const char* sign = n < 0 && whole == 0 ? "-" : "";
    if (digits == 0) return fmt::format("{}{}{}", sign, whole, suffix);
    return fmt::format("{}{}.{:0{}}{}", sign, whole, frac, digits, suffix);
}
}  // namespace

std::string ToKMB(float num) {
    const double v = static_cast<double>(num);
    if (v < 1e3) {
        return fmt::format("{}", std::llround(v));
    }
    if (v < 1e6) return Scaled(v, 1e3, 1, "K");
    if (v < 1e9) return Scaled(v, 1e6, 2, "M");
    if (v < 1e12) return Scaled(v, 1e9, 3, "B");
    return Scaled(v, 1e12, 3, "T");
}

std::string ToKMB(int num) {
    return ToKMB(static_cast<float>(num));
}

}  // namespace game

// The compact number format: thresholds in order with strict less-than, 1/2/3/3 decimals with
// trailing zeros dropped, and halves rounded away from zero on the exact value (not on a binary
// approximation of the quotient, which is where printf-style rounding goes wrong).
#include "game/economy/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

struct Case {
    float value;
    const char* text;
};

TEST(ToKMB, FollowsTheThresholdsDecimalsAndRounding) {
    const Case cases[] = {
        // Below 1,000: whole numbers.
        {0, "0"},
        {12, "12"},
        {999, "999"},
        {999.4f, "999"},   // the float is 999.4000244..., rounds down
        {999.5f, "1000"},  // exact half, away from zero; still the first row (999.5 < 1,000)
        // K: value / 1,000, one decimal.
        {1000, "1K"},      // 1.0 -> trailing zero and point dropped
        {1050, "1.1K"},    // 1.05 is exactly halfway: up (the binary 1.05 is 1.04999..., printf says 1.0)
        {1250, "1.3K"},    // 1.25 exactly halfway: up (round-half-even would say 1.2)
        {1500, "1.5K"},    //
        {1950, "2K"},      // 1.95 -> 2.0 -> "2"
        {12340, "12.3K"},  // 12.34 -> 12.3
        {99949, "99.9K"},  // 99.949 -> 99.9
        {99950, "100K"},   // 99.95 halfway -> 100.0
        {999960, "1000K"},
        {999999, "1000K"},  // 999.999 -> 1000.0: the integer part reaches four digits
        // M: value / 10^6, two decimals.
        {1000000, "1M"},
        {1234567, "1.23M"},  // 1.234567 -> 1.23
        {2250000, "2.25M"},
        {2255000, "2.26M"},         // 2.255 halfway -> 2.26 (binary 2.255 is 2.25499...)
        {999990000.0f, "999.99M"},  // the float is 999,990,016: 999.990016 -> 999.99
        {999995000.0f, "1000M"},    // the float is 999,995,008: 999.995008 -> 1000.00
        {1e9f, "1B"},               // 10^9 is exact in a float
        {1e12f, "1000B"},           // the float nearest 10^12 is 999,999,995,904 < 10^12: still B,
                                    // 999.999995904 -> 1000.000
        {1.5e12f, "1.5T"},          // the float is 1,500,000,026,624: 1.500000026624 -> 1.500
        {1e15f, "1000T"},           // the float is 999,999,986,991,104: 999.999986991 -> 1000.000
        // Negatives are below 1,000 whatever their size: the first row, sign kept.
        {-5, "-5"},
        {-2.5f, "-3"},  // half away from zero
        {-999.5f, "-1000"},
        {-5000, "-5000"},
        {-1.5e12f, "-1500000026624"},
        {-0.4f, "0"},  // rounds to zero: no "-0" on a label
    };
    for (const Case& c : cases) EXPECT_EQ(ToKMB(c.value), c.text) << c.value;
}

TEST(ToKMB, IntegersGoThroughFloat) {
    // 2,147,483,647 becomes the float 2,147,483,648: 2.147483648 -> 2.147.
    EXPECT_EQ(ToKMB(std::numeric_limits<int>::max()), "2.147B");
    // 999,999,999 becomes the float 10^9 (floats are 64 apart there), so it reads 1B, not 1000M.
    EXPECT_EQ(ToKMB(999'999'999), "1B");
    EXPECT_EQ(ToKMB(1'250), "1.3K");
    EXPECT_EQ(ToKMB(-1'250), "-1250");
    EXPECT_EQ(ToKMB(std::numeric_limits<int>::min()), "-2147483648");  // -2^31 is exact in a float
}

TEST(ToKMB, OneDecimalPlaceBelowAThousand) {
    const Case cases[] = {
        {12, "12.0"},
        {0, "0.0"},
        {0.25f, "0.3"},       // exactly halfway: up
        {0.05f, "0.1"},       // the float is 0.05000000074...
        {-2.25f, "-2.3"},     // away from zero
        {999.94f, "999.9"},   // 999.94000244...
        {999.95f, "1000.0"},  // 999.95001220...: stays in the first row, which was tested on the value
        {-0.04f, "0.0"},
        {1500, "1.5K"},  // the other rows are ToKMB's
        // Every negative is below 1,000, however large: the float -1e20 is -100000002004087734272.
        {-1e20f, "-100000002004087734272.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToKMBonedecimalplace(c.value), c.text) << c.value;
}

TEST(ToKMB, LargestFloatsAndNonNumbersStillGiveText) {
    // 3.4e38 as a float is 339,999,995,214,436,424,907,732,413,799,364,296,704; / 10^12 keeps 27 digits.
    EXPECT_EQ(ToKMB(3.4e38f), "339999995214436424907732413.799T");
    EXPECT_EQ(ToKMB(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(ToKMB(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(ToKMB(-std::numeric_limits<float>::infinity()), "-Infinity");
}

}  // namespace
}  // namespace game

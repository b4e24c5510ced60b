#include "game/economy/number_format.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ToKMB, CompactForms) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{0, "0"},           {999, "999"},      {999.4f, "999"},   {999.5f, "1000"},
                          {12, "12"},         {-5, "-5"},        {1000, "1K"},      {1050, "1.1K"},
                          {1500, "1.5K"},     {12340, "12.3K"},  {999999, "1000K"}, {1000000, "1M"},
                          {1234567, "1.23M"}, {2250000, "2.25M"}};
    for (const Case& c : cases) EXPECT_EQ(ToKMB(c.value), c.text) << c.value;
    EXPECT_EQ(ToKMB(2147483647), "2.147B");
}

}  // namespace
}  // namespace game

#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    float atHalf;  // worked out by hand from each curve's formula
};

// Every curve starts at 0 and ends at 1; the middle tells the curves apart.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InQuad, 0.25f},
    {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},
    {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},
    {Ease::InBack, 2.70158f * 0.125f - 1.70158f * 0.25f},          // -0.0877: pulls back first
    {Ease::OutBack, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},  // 1.0877: overshoots
    {Ease::OutCirc, std::sqrt(0.75f)},
    {Ease::InSine, 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.5f},
    {Ease::OutBounce, 0.765625f},   // on the second bounce: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75
    {Ease::OutElastic, 1.015625f},  // 2^-5 * sin(150 degrees) + 1
};

TEST(EaseTest, ValuesAtStartMiddleAndEnd) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)));
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_NEAR(engine::Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
    }
}

TEST(EaseTest, ProgressOutsideTheRangeIsClamped) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)));
        EXPECT_NEAR(engine::Evaluate(c.ease, -0.5f), 0.0f, 1e-6f);
        EXPECT_NEAR(engine::Evaluate(c.ease, 1.5f), 1.0f, 1e-6f);
        EXPECT_NEAR(engine::Evaluate(c.ease, NAN), 0.0f, 1e-6f);
    }
}

TEST(EaseTest, BackOvershootIsAdjustable) {
    EXPECT_NEAR(engine::Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);  // no overshoot: a cubic out
    EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.7f, 3.0f), engine::Evaluate(Ease::OutBack, 0.7f));
}

}  // namespace

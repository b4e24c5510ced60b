// The game's draws are pinned to exact numbers: a replay of a stored seed only holds while they stay.
#include "engine/core/random.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using engine::Random;
using engine::Runtime;
using engine::RuntimeConfig;

// The expected numbers below were not printed by this code: they come from random_golden.py beside
// this file, which builds the 64-bit Mersenne twister from its published recurrence (checked against the
// standard's own value, the 10,000th word of seed 5489 being 9981545732273789042) and then applies
// the same rejection, 24-bit float and disc rules by hand, rounding to single precision with
// struct.pack('f'). A change of any of those rules changes these numbers.
constexpr std::uint64_t kSeed = 2026;

TEST(RandomGolden, IntegerRangesAreFixedNumbers) {
    Random words(kSeed);
    const std::array<std::uint32_t, 3> low = {3698815277u, 3330133000u, 415673041u};
    for (std::uint32_t expected : low) EXPECT_EQ(words.NextU32(), expected);

    Random r(kSeed);
    std::vector<int> dice;
    for (int i = 0; i < 8; ++i) dice.push_back(r.Range(0, 6));
    EXPECT_EQ(dice, (std::vector<int>{5, 0, 3, 2, 2, 3, 0, 3}));
    // The same stream goes on: wide and negative ranges, and the widest one an int allows.
    EXPECT_EQ(r.Range(-1000000, 1000001), -529132);
    EXPECT_EQ(r.Range(-1000000, 1000001), 100228);
    EXPECT_EQ(r.Range(-1000000, 1000001), 405301);
    EXPECT_EQ(r.Range(INT32_MIN, INT32_MAX), 137761715);
    EXPECT_EQ(r.Range(INT32_MIN, INT32_MAX), 430386470);
}

TEST(RandomGolden, FloatsAndTheDiscAreFixedNumbers) {
    Random r(kSeed);
    EXPECT_EQ(r.Value(), 0.3174961507320404f);
    EXPECT_EQ(r.Value(), 0.6543573141098022f);
    EXPECT_EQ(r.Value(), 0.4845968186855316f);
    EXPECT_EQ(r.Range(-3.5f, 12.25f), 8.45737075805664f);
    EXPECT_EQ(r.Range(-3.5f, 12.25f), 0.5258521437644958f);
    EXPECT_EQ(r.Range(-3.5f, 12.25f), 7.396642208099365f);
    const glm::vec2 a = r.InsideUnitCircle();
    EXPECT_EQ(a.x, -0.4183644652366638f);
    EXPECT_EQ(a.y, 0.8496904373168945f);
    const glm::vec2 b = r.InsideUnitCircle();
    EXPECT_EQ(b.x, -0.12260216474533081f);
    EXPECT_EQ(b.y, -0.26462239027023315f);
}

TEST(RandomGolden, DerivedSeedsAreFixedNumbers) {
    EXPECT_EQ(Random::DeriveSeed(1, "waves"), 9883470211631784633ull);
    EXPECT_EQ(Random::DeriveSeed(1, "combat"), 5305262560813960647ull);
    EXPECT_EQ(Random::DeriveSeed(42, ""), 11861712481102325016ull);
}

TEST(RandomTest, RangesStayInsideAndCoverTheirEnds) {
    Random r(99);
    std::array<int, 3> seen{};
    bool sawMin = false;
    bool sawMax = false;
    for (int i = 0; i < 3000; ++i) {
        const int v = r.Range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        ++seen[static_cast<std::size_t>(v + 1)];
        const float f = r.Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        sawMin = sawMin || f < 0.001f;
        sawMax = sawMax || f > 0.999f;
    }
    // 1,000 expected per value; 800 is more than six standard deviations (about 26) below.
    for (int count : seen) EXPECT_GT(count, 800);
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its start";
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(RuntimeReseed, EveryStreamStartsOverFromTheNewSeed) {
    Runtime rt(RuntimeConfig{true, "", 11});
    rt.Rng("waves").Range(0, 100);
    rt.Rng("combat").Value();
    rt.ReseedAll(500);
    // Existing streams and a stream first asked for afterwards all start from the new base.
    for (const char* purpose : {"waves", "combat", "made-later"}) {
        Random fresh(Random::DeriveSeed(500, purpose));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rt.Rng(purpose).NextU32(), fresh.NextU32()) << purpose;
    }
}

TEST(RuntimeReseed, TheSameSeedGivesTheSameDrawsWhateverCameBefore) {
    Runtime busy(RuntimeConfig{true, "", 3});
    for (int i = 0; i < 57; ++i) busy.Rng("waves").Range(0, 10);
    busy.Rng("particles").InsideUnitCircle();
    Runtime idle(RuntimeConfig{true, "", 3});
    busy.ReseedAll(77);
    idle.ReseedAll(77);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(busy.Rng("waves").Range(0, 1000), idle.Rng("waves").Range(0, 1000));
        EXPECT_EQ(busy.Rng("particles").Value(), idle.Rng("particles").Value());
    }
}

}  // namespace

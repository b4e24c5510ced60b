/*
 * Checks the settable clock, its local-time view and the system clock. Times are set and advanced
 * in UTC or local form, then read back through NowUtc, NowLocal and TodayLocal. A scoped time zone
 * makes the local results independent of the machine, and it has to be in place before any
 * conversion.
 */
#include "engine/services/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "tests/engine/services/time_zone.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::SettableClock;
using engine::TimeSpan;
using engine::testing::ScopedTimeZone;

TEST(ClockTest, SettableClockStandsStillUntilSetOrAdvanced) {
    SettableClock clock(DateTime::FromParts(2026, 3, 1, 8, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(clock.NowUtc().ToString(), "2026-03-01 08:00:00");
    EXPECT_EQ(clock.NowUtc(), clock.NowUtc());
    clock.Advance(TimeSpan::FromHours(20));
    clock.AdvanceSeconds(30);
    // 08:00 plus 20 hours is 04:00 the next day, and the 30 seconds come on top.
    EXPECT_EQ(clock.NowUtc().ToString(), "2026-03-02 04:00:30");
    EXPECT_EQ(clock.NowUtc().Kind(), DateTimeKind::Utc);
}

TEST(ClockTest, TodayIsTheLocalDateNotTheUtcOne) {
    ScopedTimeZone zone(engine::testing::kNewYorkLike);
    SettableClock clock(DateTime::FromParts(2026, 1, 2, 3, 0, 0, DateTimeKind::Utc));  // 22:00 the day before
    EXPECT_EQ(clock.NowLocal().ToString(), "2026-01-01 22:00:00");
    EXPECT_EQ(clock.NowLocal().Kind(), DateTimeKind::Local);
    EXPECT_EQ(clock.TodayLocal().ToString(), "2026-01-01 00:00:00");
    EXPECT_EQ(clock.TodayLocal().Kind(), DateTimeKind::Local);

    // Set accepts a local moment and converts it, so NowUtc still answers in UTC.
    clock.Set(DateTime::FromParts(2026, 7, 4, 9, 30, 0, DateTimeKind::Local));  // summer: UTC-4
    EXPECT_EQ(clock.NowUtc().ToString(), "2026-07-04 13:30:00");
}

// The way the daily missions use the clock: the next local midnight is stored as binary text and
// compared with "now" at the next start.
TEST(ClockTest, AStoredResetMomentIsReachedAtTheNextLocalMidnight) {
    ScopedTimeZone zone(engine::testing::kBerlinLike);
    SettableClock clock(DateTime::FromParts(2026, 10, 24, 21, 0, 0, DateTimeKind::Utc));  // 23:00 summer time
    // 21:00 UTC is 23:00 on 24 October locally, so the stored reset is 25 October 00:00, one hour
    // ahead.
    const std::string stored = clock.TodayLocal().AddDays(1).ToBinaryText();

    const auto reset = DateTime::FromBinaryText(stored);
    ASSERT_TRUE(reset.has_value());
    EXPECT_DOUBLE_EQ((*reset - clock.NowLocal()).TotalHours(), 1.0);
    clock.Advance(TimeSpan::FromMinutes(59));
    EXPECT_GT((*reset - clock.NowLocal()).TotalHours(), 0.0);
    clock.Advance(TimeSpan::FromMinutes(1));
    // At the exact moment the difference is zero, so a reset counts as due at "less or equal", not
    // just below zero.
    EXPECT_LE((*reset - clock.NowLocal()).TotalHours(), 0.0);
}

TEST(ClockTest, SystemClockAgreesWithTheCLibrary) {
    // The two C library readings bracket the clock's, so the test still holds if a second ticks
    // over in between.
    const std::time_t before = std::time(nullptr);
    const DateTime now = engine::SystemClock().NowUtc();
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
    const auto seconds = (now.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
}

}  // namespace

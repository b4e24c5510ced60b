/*
 * Pins down the calendar arithmetic, zone conversion and stored forms of DateTime and TimeSpan. A
 * moment is a tick count from 1 January of year 1 up to MaxTicks, plus a kind: UTC, local or
 * unspecified. Arithmetic and construction from ticks clamp to that range, impossible calendar
 * parts are logged and give tick 0, and unreadable text gives no value. Tests that convert to
 * local time install a scoped zone first, because the conversion follows the zone currently in
 * force.
 */
#include "engine/services/date_time.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/log.h"
#include "tests/engine/services/time_zone.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::LogCapture;
using engine::LogLevel;
using engine::TimeSpan;
using engine::testing::ScopedTimeZone;

// Shorthand for a UTC moment; left-out time parts mean midnight.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

// The expected text comes from the same factory as the value under test, so it is the accessor
// checks that tie each part to a plain number.
void ExpectParts(const DateTime& t, int y, int mo, int d, int h, int mi, int s) {
    EXPECT_EQ(t.ToString(), DateTime::FromParts(y, mo, d, h, mi, s).ToString());
    EXPECT_EQ(t.Year(), y);
    EXPECT_EQ(t.Month(), mo);
    EXPECT_EQ(t.Day(), d);
    EXPECT_EQ(t.Hour(), h);
    EXPECT_EQ(t.Minute(), mi);
    EXPECT_EQ(t.Second(), s);
}

TEST(DateTimeTest, CalendarPartsAndWeekdays) {
    struct Case {
        int y, mo, d;
        DayOfWeek weekday;
    };
    // The cases include both ends of the calendar, the Unix epoch and a leap day in a year
    // divisible by 400. The time is two seconds before midnight, so rounding up to the next day
    // would show in the date or the weekday.
    for (const Case& c : {Case{1, 1, 1, DayOfWeek::Monday}, Case{1970, 1, 1, DayOfWeek::Thursday},
                          Case{2000, 2, 29, DayOfWeek::Tuesday}, Case{2024, 12, 31, DayOfWeek::Tuesday},
                          Case{2026, 12, 22, DayOfWeek::Tuesday}, Case{9999, 12, 31, DayOfWeek::Friday}}) {
        const DateTime t = DateTime::FromParts(c.y, c.mo, c.d, 23, 59, 58);
        SCOPED_TRACE(t.ToString());
        ExpectParts(t, c.y, c.mo, c.d, 23, 59, 58);
        EXPECT_EQ(t.DayOfWeek(), c.weekday);
    }
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // One second less one tick after 23:59:59 is the last tick of year 9999, which is exactly
    // MaxTicks.
    EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59).Ticks() + TimeSpan::TicksPerSecond - 1,
              DateTime::MaxTicks);
}

TEST(DateTimeTest, ArithmeticCrossesMonthYearAndLeapBoundaries) {
    struct Case {
        const char* name;
        DateTime result;
        DateTime expected;
    };
    // Each result is computed while the table is built. For "thirty days from January", 29 days
    // after 31 January 2024 is 29 February, so the thirtieth lands on 1 March.
    const Case cases[] = {
        {"leap day", Utc(2024, 2, 28).AddDays(1), Utc(2024, 2, 29)},
        {"no leap day", Utc(2023, 2, 28).AddDays(1), Utc(2023, 3, 1)},
        {"400-year leap", Utc(2000, 2, 28).AddDays(1), Utc(2000, 2, 29)},
        {"100-year non-leap", Utc(1900, 2, 28).AddDays(1), Utc(1900, 3, 1)},
        {"new year by the hour", Utc(2024, 12, 31, 23, 30).AddHours(1), Utc(2025, 1, 1, 0, 30)},
        {"back over a month end", Utc(2025, 3, 1).AddDays(-1), Utc(2025, 2, 28)},
        {"thirty days from January", Utc(2024, 1, 31).AddDays(30), Utc(2024, 3, 1)},
        {"a leap year", Utc(2024, 1, 1).AddDays(366), Utc(2025, 1, 1)},
        {"minutes past midnight", Utc(2026, 6, 30, 23, 50).AddMinutes(20), Utc(2026, 7, 1, 0, 10)},
        {"fractional day", Utc(2026, 1, 1).AddDays(0.5), Utc(2026, 1, 1, 12)},
        {"seconds backwards over a year", Utc(2026, 1, 1).AddSeconds(-1), Utc(2025, 12, 31, 23, 59, 59)},
        {"timespan", Utc(2026, 1, 1) + TimeSpan::FromHours(49), Utc(2026, 1, 3, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.ToString(), c.expected.ToString()) << c.name;
        // Adding to a moment must keep its kind; otherwise a later local conversion would treat
        // the result differently.
        EXPECT_EQ(c.result.Kind(), DateTimeKind::Utc) << c.name;
    }
}

TEST(DateTimeTest, DifferencesAndCountdownParts) {
    // 28 February 03:00 to 1 March 03:00 is two days in 2024, and 12 more hours make 2.5 days or
    // 60 hours; without the leap day it would be 1.5.
    const TimeSpan span = Utc(2024, 3, 1, 15, 0, 0) - Utc(2024, 2, 28, 3, 0, 0);  // over the leap day
    EXPECT_DOUBLE_EQ(span.TotalDays(), 2.5);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 60.0);

    const TimeSpan countdown = Utc(2026, 1, 2, 2, 3, 4) - Utc(2026, 1, 1);
    // The parts are remainders, not totals: 26 h 3 min 4 s reads as 1 day, 2 hours, 3 minutes and
    // 4 seconds.
    EXPECT_EQ(countdown.Days(), 1);
    EXPECT_EQ(countdown.Hours(), 2);
    EXPECT_EQ(countdown.Minutes(), 3);
    EXPECT_EQ(countdown.Seconds(), 4);
    const TimeSpan overdue = -TimeSpan::FromMinutes(90);  // a countdown past its moment shows negative parts
    // The split truncates towards zero: -90 minutes is -1 hour and -30 minutes, not -2 hours and
    // +30 minutes.
    EXPECT_EQ(overdue.Hours(), -1);
    EXPECT_EQ(overdue.Minutes(), -30);

    EXPECT_EQ(Utc(2026, 5, 17, 13, 45, 12).Date().ToString(), "2026-05-17 00:00:00");
    EXPECT_LT(Utc(2026, 5, 17), Utc(2026, 5, 17, 0, 0, 1));
}

TEST(DateTimeTest, StaysInsideTheCalendar) {
    EXPECT_EQ(DateTime(DateTime::MaxTicks).AddDays(1).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime(0).AddSeconds(-1).Ticks(), 0);
    // 1e300 days fits no 64-bit tick count, and converting such a double to an integer is
    // undefined in C++, so the limit has to be applied before the conversion.
    EXPECT_EQ(DateTime(0).AddDays(1e300).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime(DateTime::MaxTicks).AddDays(-1e300).Ticks(), 0);
    // The constructor clamps too, so a negative count becomes the first tick.
    EXPECT_EQ(DateTime(-5).Ticks(), 0);
}

TEST(DateTimeTest, ImpossibleDatesAreLoggedAndGiveTheFirstDay) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // Each case breaks a single part. Tick 0 is also the valid date 1 January of year 1, so the
    // logged error is what tells a refusal from a real date; a new capture per case keeps the
    // count at one.
    for (const Case& c : {Case{2023, 2, 29, 0, 0, 0}, Case{2024, 13, 1, 0, 0, 0}, Case{0, 1, 1, 0, 0, 0},
                          Case{10000, 1, 1, 0, 0, 0}, Case{2024, 4, 31, 0, 0, 0}, Case{2024, 1, 1, 24, 0, 0},
                          Case{2024, 1, 1, 0, 60, 0}, Case{2024, 1, 1, 0, 0, -1}}) {
        LogCapture log;
        EXPECT_EQ(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s).Ticks(), 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

TEST(DateTimeTest, LocalTimeFollowsTheZoneAndItsSummerTime) {
    ScopedTimeZone zone(engine::testing::kBerlinLike);
    EXPECT_EQ(Utc(2026, 1, 15, 12).ToLocal().Hour(), 13);
    EXPECT_EQ(Utc(2026, 7, 15, 12).ToLocal().Hour(), 14);
    EXPECT_EQ(Utc(2026, 7, 15, 12).ToLocal().Kind(), DateTimeKind::Local);
    // Just before and after the spring change (01:00 UTC on the last Sunday of March).
    EXPECT_EQ(Utc(2026, 3, 29, 0, 59).ToLocal().ToString(), "2026-03-29 01:59:00");
    // One UTC minute later the local clock has jumped from 01:59 to 03:00; local times from 02:00
    // to 02:59 do not exist that day.
    EXPECT_EQ(Utc(2026, 3, 29, 1, 0).ToLocal().ToString(), "2026-03-29 03:00:00");
    // The round trip must be exact in winter, in summer, at the change itself and for a date long
    // before the Unix epoch.
    for (const DateTime& utc :
         {Utc(2026, 1, 15, 12), Utc(2026, 7, 15, 12), Utc(2026, 3, 29, 1), Utc(1, 1, 2)}) {
        EXPECT_EQ(utc.ToLocal().ToUniversal().Ticks(), utc.Ticks()) << utc.ToString();
    }
    // The ending shows the kind: "Z" for UTC, the zone's offset for local, and nothing when no
    // kind was given.
    EXPECT_EQ(Utc(2026, 12, 22, 22, 15).ToIsoString(), "2026-12-22T22:15:00.000Z");
    EXPECT_EQ(Utc(2026, 12, 22, 22, 15).ToLocal().ToIsoString(), "2026-12-22T23:15:00.000+01:00");
    EXPECT_EQ(DateTime::FromParts(2026, 12, 22, 22, 15).ToIsoString(), "2026-12-22T22:15:00.000");
}

TEST(DateTimeTest, BinaryFormReadsBackAsTheSameInstantAndKind) {
    ScopedTimeZone zone(engine::testing::kBerlinLike);
    // The samples cover the three kinds, a fraction of a second, and both ends of the calendar,
    // where an offset or a packed kind could push the value out of range.
    const DateTime samples[] = {Utc(2026, 1, 15, 12, 0, 1),
                                Utc(2026, 7, 15, 12).AddSeconds(0.1234567),
                                Utc(1, 1, 1),
                                DateTime(DateTime::MaxTicks, DateTimeKind::Utc),
                                Utc(2026, 7, 15, 12).ToLocal(),
                                Utc(2026, 1, 15).ToLocal(),
                                DateTime::FromParts(2026, 2, 3, 4, 5, 6),
                                DateTime(DateTime::MaxTicks)};
    for (const DateTime& t : samples) {
        SCOPED_TRACE(t.ToIsoString());
        const DateTime back = DateTime::FromBinary(t.ToBinary());
        EXPECT_EQ(back.Ticks(), t.Ticks());
        EXPECT_EQ(back.Kind(), t.Kind());
        const auto fromText = DateTime::FromBinaryText(t.ToBinaryText());
        ASSERT_TRUE(fromText.has_value());
        EXPECT_EQ(fromText->Ticks(), t.Ticks());
        EXPECT_EQ(fromText->Kind(), t.Kind());
        // Tick text carries no kind, unlike the binary form, so the caller has to supply it when
        // reading back.
        const auto fromTicks = DateTime::FromTicksText(t.ToTicksText(), t.Kind());
        ASSERT_TRUE(fromTicks.has_value());
        EXPECT_EQ(fromTicks->Ticks(), t.Ticks());
    }
}

TEST(DateTimeTest, ALocalMomentStoredInOneZoneIsTheSameInstantInAnother) {
    ScopedTimeZone zone(engine::testing::kBerlinLike);
    const DateTime berlinAfternoon = Utc(2026, 7, 1, 12).ToLocal();
    ASSERT_EQ(berlinAfternoon.Hour(), 14);
    const std::string stored = berlinAfternoon.ToBinaryText();

    // The zone changes between writing and reading. 14:00 in the first zone is 12:00 UTC, which is
    // 08:00 at UTC-4, so the binary form of a local moment must preserve the instant and not the
    // wall-clock hour.
    zone.Use(engine::testing::kNewYorkLike);
    const auto read = DateTime::FromBinaryText(stored);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Kind(), DateTimeKind::Local);
    EXPECT_EQ(read->Hour(), 8);
    EXPECT_EQ(read->ToUniversal().ToString(), "2026-07-01 12:00:00");
}

TEST(DateTimeTest, TextThatIsNoNumberReadsAsNothing) {
    // The whole text must be one decimal integer that fits 64 bits: blanks, trailing letters, hex,
    // fractions and overflow are refused, not read in part.
    for (const char* text : {"", " 1", "12a", "0x10", "99999999999999999999999", "1.5"}) {
        EXPECT_FALSE(DateTime::FromBinaryText(text).has_value()) << text;
        EXPECT_FALSE(DateTime::FromTicksText(text, DateTimeKind::Utc).has_value()) << text;
    }
    // These are proper numbers, but outside 0 to MaxTicks. Tick text is refused there, whereas the
    // constructor clamps.
    EXPECT_FALSE(DateTime::FromTicksText("-1", DateTimeKind::Utc).has_value());
    EXPECT_FALSE(
        DateTime::FromTicksText(std::to_string(DateTime::MaxTicks + 1), DateTimeKind::Utc).has_value());
    // Any 64-bit number is some binary form; none may fall outside the calendar.
    const DateTime odd = DateTime::FromBinary(std::numeric_limits<std::int64_t>::min() + 12345);
    EXPECT_LE(odd.Ticks(), DateTime::MaxTicks);
}

}  // namespace

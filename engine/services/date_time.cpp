/*
 * Converts between tick counts, calendar fields, UTC and local time, and the stored binary and
 * text forms. Calendar dates go through std::chrono by shifting the day count from 0001-01-01 to
 * the Unix epoch, while local offsets come from the C library in Unix seconds. Zone conversions
 * end in Add, which clamps to the supported range. Impossible calendar parts give a logged
 * fallback value, and unreadable text gives an empty optional.
 */
#include "engine/services/date_time.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include <spdlog/fmt/fmt.h>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr std::int64_t kDaysToUnixEpoch = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;  // 719162
// The low 62 bits hold the ticks and the two above them the kind. MaxTicks is about 3.16e18 and
// 2^62 about 4.61e18, so every tick count fits.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;

TimeSpan SpanOf(double amount, std::int64_t ticksPerUnit) {
    const double ticks = std::round(amount * static_cast<double>(ticksPerUnit));
    // 2^63 is exactly representable; anything at or beyond it would overflow the conversion.
    constexpr double limit = 9223372036854775808.0;
    // Written as a negation so that NaN, which fails every comparison, ends here as the maximum
    // span instead of reaching the cast, where its result would be undefined.
    if (!(ticks < limit)) return TimeSpan(std::numeric_limits<std::int64_t>::max());
    if (!(ticks > -limit)) return TimeSpan(std::numeric_limits<std::int64_t>::min());
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

// Rounds down rather than toward zero, so that a moment before 1970 falls in the second that
// contains it: one tick before the epoch gives -1, not 0. The divisor must be positive.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

std::chrono::year_month_day CivilDate(std::int64_t ticks) {
    // Plain division is enough because a DateTime never holds negative ticks. Day 0 is 0001-01-01,
    // and day 719162 becomes 1970-01-01.
    const std::int64_t dayNumber = ticks / TimeSpan::TicksPerDay;
    return std::chrono::year_month_day{
        std::chrono::sys_days{std::chrono::days{dayNumber - kDaysToUnixEpoch}}};
}

// Seconds east of UTC of the C library's local zone at a moment given in Unix seconds.
std::int64_t LocalOffsetSeconds(std::int64_t unixSeconds) {
    const std::time_t moment = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // A moment the C library cannot convert is treated as having no offset from UTC.
    if (!localtime_r(&moment, &local)) return 0;
    // timegm reads the local fields as if they were UTC, so the difference is the offset: 7200 in
    // a zone two hours ahead.
    return static_cast<std::int64_t>(timegm(&local)) - unixSeconds;
}

std::int64_t UnixSecondsOf(std::int64_t ticks) {
    return FloorDiv(ticks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond);
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: trailing characters and values beyond 64 bits are
    // refused, as are leading spaces and a plus sign, which from_chars does not accept.
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

TimeSpan TimeSpan::FromDays(double days) {
    return SpanOf(days, TicksPerDay);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return SpanOf(hours, TicksPerHour);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return SpanOf(minutes, TicksPerMinute);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return SpanOf(seconds, TicksPerSecond);
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // date.ok() settles month lengths and leap years: 29 February passes for 2024 and fails for
    // 2025.
    const bool valid = year >= 1 && year <= 9999 && month >= 1 && day >= 1 && date.ok() && hour >= 0 &&
                       hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
    if (!valid) {
        Log::Error("DateTime: {:04}-{:02}-{:02} {:02}:{:02}:{:02} is not a date-time", year, month, day, hour,
                   minute, second);
        return DateTime(0, kind);
    }
    const std::int64_t dayNumber = std::chrono::sys_days{date}.time_since_epoch().count() + kDaysToUnixEpoch;
    return DateTime(dayNumber * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                        minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond,
                    kind);
}

int DateTime::Year() const {
    return static_cast<int>(CivilDate(ticks_).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).day()));
}

// The added one turns day 0 into Monday, since Sunday is 0. For 1970-01-01, day 719162, 719163 % 7
// is 4, a Thursday.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Add(TimeSpan span) const {
    // Clamp before adding so that the sum cannot overflow.
    const std::int64_t room = MaxTicks - ticks_;
    // With ticks_ inside 0..MaxTicks, neither the room above nor the negation below can overflow.
    if (span.Ticks() > room) return DateTime(MaxTicks, kind_);
    if (span.Ticks() < -ticks_) return DateTime(0, kind_);
    return DateTime(ticks_ + span.Ticks(), kind_);
}

DateTime DateTime::ToLocal() const {
    if (kind_ == DateTimeKind::Local) return *this;
    const std::int64_t offset = LocalOffsetSeconds(UnixSecondsOf(ticks_));
    // The kind is switched first and the reading moved after it: 22:15 UTC with an offset of 7200
    // seconds becomes 00:15 local on the next day.
    return DateTime(ticks_, DateTimeKind::Local).Add(TimeSpan(offset * TimeSpan::TicksPerSecond));
}

DateTime DateTime::ToUniversal() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset belongs to the UTC instant, which is what we are looking for: guess it from the local
    // reading, then take the offset at the guess. Right except inside the hour a clock change repeats.
    const std::int64_t localSeconds = UnixSecondsOf(ticks_);
    const std::int64_t guess = localSeconds - LocalOffsetSeconds(localSeconds);
    // Say a zone goes from +1 to +2 hours at 01:00 UTC. Local 01:30 read as UTC finds +2, so the
    // guess is 23:30 the day before; the offset there is +1, which gives the correct 00:30 UTC.
    const std::int64_t offset = LocalOffsetSeconds(guess);
    return DateTime(ticks_, DateTimeKind::Utc).Add(TimeSpan(-offset * TimeSpan::TicksPerSecond));
}

std::int64_t DateTime::ToBinary() const {
    const std::uint64_t ticks =
        static_cast<std::uint64_t>(kind_ == DateTimeKind::Local ? ToUniversal().ticks_ : ticks_);
    // Local is 2, which sets the sign bit, so local values are negative as integers and in
    // ToBinaryText.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(kind_) << 62) | ticks);
}

DateTime DateTime::FromBinary(std::int64_t binary) {
    const auto bits = static_cast<std::uint64_t>(binary);
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // The shift is done on the unsigned value, so the sign bit of a local value comes down as 2
    // and not as a negative number.
    switch (bits >> 62) {
        case 1:
            return DateTime(ticks, DateTimeKind::Utc);
        case 2:
            return DateTime(ticks, DateTimeKind::Utc).ToLocal();
        default:
            return DateTime(ticks, DateTimeKind::Unspecified);
    }
}

std::optional<DateTime> DateTime::FromBinaryText(std::string_view text) {
    const auto value = ParseInt64(text);
    if (!value) return std::nullopt;
    return FromBinary(*value);
}

std::optional<DateTime> DateTime::FromTicksText(std::string_view text, DateTimeKind kind) {
    const auto value = ParseInt64(text);
    // Refused here because the constructor would silently clamp such a value to a different
    // moment.
    if (!value || *value < 0 || *value > MaxTicks) return std::nullopt;
    return DateTime(*value, kind);
}

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(),
                       Second());
}

std::string DateTime::ToIsoString() const {
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}", Year(), Month(), Day(),
                                   Hour(), Minute(), Second(), Millisecond());
    if (kind_ == DateTimeKind::Utc) {
        text += 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        const std::int64_t minutes = (*this - ToUniversal()).Ticks() / TimeSpan::TicksPerMinute;
        // The sign is taken off first because both the quotient and the remainder of a negative
        // number would carry it: -330 minutes has to read -05:30.
        const std::int64_t magnitude = minutes < 0 ? -minutes : minutes;
        text += fmt::format("{}{:02}:{:02}", minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    }
    return text;
}

}  // namespace engine

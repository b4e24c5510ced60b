/*
 * Rescales the system clock's time since the Unix epoch to 100 ns ticks and adds the epoch's own
 * tick count, which gives a UTC DateTime.
 */
#include "engine/services/clock.h"

#include <chrono>

namespace engine {

DateTime SystemClock::NowUtc() const {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    const auto sinceEpoch =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime(DateTime::UnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

SettableClock::SettableClock() : now_(DateTime::FromParts(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc)) {}

}  // namespace engine

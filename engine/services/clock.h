// Where "now" comes from: the system clock in the game, a settable one in tests.
#pragma once

#include "engine/services/date_time.h"

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime NowUtc() const = 0;
    virtual DateTime NowLocal() const { return NowUtc().ToLocal(); }
    DateTime TodayLocal() const { return NowLocal().Date(); }
};

class SystemClock final : public IClock {
public:
    DateTime NowUtc() const override;
};

// Stands still until told otherwise; its local time follows the C library's zone (set TZ to pin it).
class SettableClock final : public IClock {
public:
    SettableClock();  // 2026-01-01 12:00:00 UTC
    explicit SettableClock(DateTime now) { Set(now); }

    DateTime NowUtc() const override { return now_; }
    // A local or unspecified value is taken as local and converted.
    void Set(DateTime now) { now_ = now.Kind() == DateTimeKind::Utc ? now : now.ToUniversal(); }
    void Advance(TimeSpan span) { now_ = now_.Add(span); }
    void AdvanceSeconds(double seconds) { Advance(TimeSpan::FromSeconds(seconds)); }

private:
    DateTime now_;
};

}  // namespace engine

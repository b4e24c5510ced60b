// Pins the C library's local zone for one test and puts the previous one back afterwards.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace engine::testing {

// POSIX zone rules, so that no time zone database is needed.
inline constexpr const char* kBerlinLike = "CET-1CEST,M3.5.0,M10.5.0/3";  // UTC+1, summer UTC+2
inline constexpr const char* kNewYorkLike = "EST5EDT,M3.2.0,M11.1.0";     // UTC-5, summer UTC-4

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        Use(zone);
    }
    ~ScopedTimeZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    void Use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

}  // namespace engine::testing

// Named parameters of an analytics or ad-service event ({"level": 1, "placement": "Revive"}).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

using EventValue = std::variant<std::int64_t, double, std::string>;
using EventParams = std::map<std::string, EventValue, std::less<>>;

// "level=1, placement=Revive", for log lines.
std::string FormatEventParams(const EventParams& params);

}  // namespace engine

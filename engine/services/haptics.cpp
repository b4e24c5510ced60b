/*
 * Maps each kind of haptic feedback to a name and a fixed vibration pattern, and plays it by
 * writing both to the log. Play looks up the pattern first and stays silent when it is empty;
 * otherwise it spells out the steps in order.
 */
#include "engine/services/haptics.h"

#include <array>
#include <string>

#include <spdlog/fmt/fmt.h>

#include "engine/core/log.h"

namespace engine {

namespace {
// Short single taps for touches, longer rhythms for outcomes, as phone vibration motors play them.
constexpr std::array<int, 1> kSelection{10};
// Every pattern here has an odd length, so it both starts and ends with the motor on and wastes no
// closing pause.
constexpr std::array<int, 3> kSuccess{20, 60, 40};
constexpr std::array<int, 3> kWarning{30, 80, 30};
constexpr std::array<int, 5> kFailure{40, 60, 40, 60, 40};
constexpr std::array<int, 1> kLight{15};
constexpr std::array<int, 1> kMedium{25};
constexpr std::array<int, 1> kHeavy{40};
}  // namespace

std::string_view HapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return "Selection";
        case HapticKind::Success:
            return "Success";
        case HapticKind::Warning:
            return "Warning";
        case HapticKind::Failure:
            return "Failure";
        case HapticKind::LightImpact:
            return "LightImpact";
        case HapticKind::MediumImpact:
            return "MediumImpact";
        case HapticKind::HeavyImpact:
            return "HeavyImpact";
        case HapticKind::None:
            return "None";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer. With no
    // default case, compilers can warn when a new kind is left out of the switch.
    return "Unknown";
}

// The span refers to the constants above, which live as long as the program, so callers may keep
// it.
std::span<const int> HapticPattern(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return kSelection;
        case HapticKind::Success:
            return kSuccess;
        case HapticKind::Warning:
            return kWarning;
        case HapticKind::Failure:
            return kFailure;
        case HapticKind::LightImpact:
            return kLight;
        case HapticKind::MediumImpact:
            return kMedium;
        case HapticKind::HeavyImpact:
            return kHeavy;
        case HapticKind::None:
            break;
    }
    // None and values outside the enumeration both end here.
    return {};
}

void HapticsService::Play(HapticKind kind) {
    const std::span<const int> pattern = HapticPattern(kind);
    if (pattern.empty()) return;
    std::string steps;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (i > 0) steps += ", ";
        steps += fmt::format("{} {} ms", i % 2 == 0 ? "on" : "off", pattern[i]);
    }
    Log::Info("Haptics: {} ({})", HapticKindName(kind), steps);
}

}  // namespace engine

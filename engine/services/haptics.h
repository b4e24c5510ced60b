// Short vibration patterns by kind; on the desktop there is no motor, so the pattern is logged.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace engine {

enum class HapticKind {
    Selection = 0,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    None
};
std::string_view HapticKindName(HapticKind kind);
// Alternating on and off durations in milliseconds, starting with on; empty for None.
std::span<const int> HapticPattern(HapticKind kind);

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticKind kind) = 0;
};

// Logs "Haptics: Success (on 20 ms, off 60 ms, on 40 ms)".
class HapticsService final : public IHaptics {
public:
    void Play(HapticKind kind) override;
};

class RecordingHaptics final : public IHaptics {
public:
    void Play(HapticKind kind) override { played_.push_back(kind); }
    const std::vector<HapticKind>& Played() const { return played_; }

private:
    std::vector<HapticKind> played_;
};

}  // namespace engine

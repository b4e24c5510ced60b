// Frame time as the game reads it: scaled and unscaled frame time, totals, time scale and frame settings.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedStep = 1.0f / 60.0f;  // headless frame and physics step, seconds
    static constexpr float kMaxFrameTime = 0.1f;       // a window frame longer than this is clamped

    float deltaTime = 0.0f;          // scaled seconds of the current frame
    float unscaledDeltaTime = 0.0f;  // real seconds of the current frame
    double time = 0.0;               // scaled seconds since start
    double unscaledTime = 0.0;       // real seconds since start
    float timeScale = 1.0f;
    std::uint64_t frameCount = 0;  // frames begun so far; the current frame's number
    int targetFrameRate = -1;      // -1: as fast as the platform goes
    int vSyncCount = 1;            // 0 off, 1 every vertical blank
};

}  // namespace engine

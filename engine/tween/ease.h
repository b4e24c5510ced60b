// Ease: the easing curves of value animation, mapping progress 0..1 to an eased fraction.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    OutCirc,
    InSine,
    OutSine,
    InOutSine,
    OutBounce,
    OutElastic,
};

// How far the back eases pull past their ends (the classic 10 % overshoot).
inline constexpr float kDefaultBackOvershoot = 1.70158f;

// A curve of the caller's own, for shapes authored as data.
using EaseFunction = std::function<float(float)>;

// `t` is clamped to [0, 1]; the result may leave [0, 1] for the back and elastic eases.
float Evaluate(Ease ease, float t, float overshoot = kDefaultBackOvershoot);

std::string_view EaseName(Ease ease);

}  // namespace engine

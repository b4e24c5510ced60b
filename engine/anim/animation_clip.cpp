/*
 * Builds keyframe tracks and samples them at a given time. The Key overloads widen their value to
 * a vec4 and end in one insertion that keeps the keys sorted, which the binary search in Evaluate
 * relies on. Fit then derives the clip's length from the last key of each track.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace engine {

AnimTrack& AnimTrack::Key(float time, float value, Ease ease) {
    return Key(time, glm::vec4(value), ease);
}

AnimTrack& AnimTrack::Key(float time, glm::vec3 value, Ease ease) {
    return Key(time, glm::vec4(value, 0.0f), ease);
}

AnimTrack& AnimTrack::Key(float time, Color value, Ease ease) {
    return Key(time, glm::vec4(value.r, value.g, value.b, value.a), ease);
}

AnimTrack& AnimTrack::Key(float time, glm::vec4 value, Ease ease) {
    time = std::max(0.0f, time);
    // upper_bound puts a key after those of equal time, so two keys at one time make a jump to the
    // one added last.
    auto at = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys.insert(at, Keyframe{time, value, ease});
    return *this;
}

glm::vec4 AnimTrack::Evaluate(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    // Keys of 10 at 0 s and 20 at 2 s, with a linear ease, give k = 0.25 and a value of 12.5 at
    // 0.5 s.
    const float k = span > 0.0f ? engine::Evaluate(b.ease, (time - a.time) / span) : 1.0f;
    return a.value + (b.value - a.value) * k;
}

AnimTrack& AnimationClip::Track(AnimProperty property, std::string path) {
    AnimTrack& track = tracks.emplace_back();
    track.property = property;
    track.path = std::move(path);
    return track;
}

AnimTrack& AnimationClip::Channel(std::string channel, std::string path) {
    AnimTrack& track = Track(AnimProperty::Channel, std::move(path));
    track.channel = std::move(channel);
    return track;
}

AnimationClip& AnimationClip::Fit() {
    for (const AnimTrack& t : tracks) {
        if (!t.keys.empty()) length = std::max(length, t.keys.back().time);
    }
    return *this;
}

}  // namespace engine

// AnimationClip: keyframed property animation over time: local position, scale and rotation of the
// animated entity or of a named descendant, and named channels (a colour, an opacity, a fill) that the
// owner binds to its own fields.
#pragma once

#include "engine/core/color.h"
#include "engine/tween/ease.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine {

enum class AnimProperty { LocalPosition, LocalScale, LocalRotation, Channel };

struct Keyframe {
    float time = 0.0f;
    glm::vec4 value{0.0f};
    Ease ease = Ease::Linear;  // how the value travels from the previous key to this one
};

struct AnimTrack {
    AnimProperty property = AnimProperty::LocalScale;
    std::string path;            // a descendant by name (found hidden too); empty: the animated entity
    std::string channel;         // the channel's name, for AnimProperty::Channel
    std::vector<Keyframe> keys;  // kept in time order

    // A float fills every component: a uniform scale, an angle in degrees, an opacity.
    AnimTrack& Key(float time, float value, Ease ease = Ease::Linear);
    AnimTrack& Key(float time, glm::vec3 value, Ease ease = Ease::Linear);
    AnimTrack& Key(float time, Color value, Ease ease = Ease::Linear);
    AnimTrack& Key(float time, glm::vec4 value, Ease ease = Ease::Linear);

    // Holds the first key before it and the last after it.
    glm::vec4 Evaluate(float time) const;
};

struct AnimationClip {
    bool loop = false;
    float length = 0.0f;  // grows to the last key; may be set longer to hold the end
    std::vector<AnimTrack> tracks;

    // The returned track is valid until the next track is added: add its keys at once.
    AnimTrack& Track(AnimProperty property, std::string path = {});
    AnimTrack& Channel(std::string channel, std::string path = {});
    // Stretches `length` to the last key (adding a clip to a controller does it).
    AnimationClip& Fit();
};

}  // namespace engine

// TweenData: the pooled record behind a Tween handle (internal to engine/tween).
#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/path_curve.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Tweens;

enum class LoopType { Restart, Yoyo, Incremental };

// Where a path's points and the moved position live.
enum class PathSpace { World, Local };

struct PathOptions {
    int samplesPerSegment = 10;
    PathSpace space = PathSpace::World;
    // Turns the mover to face along the path (rotation about the screen normal), looking ahead
    // by this fraction of the path; 0 leaves the rotation alone.
    float lookAhead = 0.0f;
};

namespace detail {

enum class TweenKind : std::uint8_t { Value, Interval, Sequence, Shake, Punch, Path };

// What a Value, Shake or Punch tween reads and writes.
enum class TweenProperty : std::uint8_t {
    None,
    Custom,      // getter and setter functions
    FieldFloat,  // a float, vec2, vec3 or Color field of the target, written in place
    FieldVec2,
    FieldVec3,
    FieldColor,
    Position,
    LocalPosition,
    LocalScale,
    Rotation,
    LocalRotation,
};

struct TweenData;

struct SequenceItem {
    float at = 0.0f;
    TweenData* child = nullptr;  // or a callback
    std::function<void()> callback;
    bool fired = false;
};

struct TweenData {
    // --- Identity: a handle is valid while its generation matches and the record is not dead.
    Tweens* owner = nullptr;
    std::size_t slot = 0;  // index in the owner's pool
    std::uint32_t generation = 1;
    bool inUse = false;
    bool dead = false;
    bool targetLost = false;      // died because what it animates was destroyed
    TweenData* parent = nullptr;  // the sequence this tween was added to

    TweenKind kind = TweenKind::Value;
    TweenProperty property = TweenProperty::None;
    std::uint8_t axisMask = 0b1111;  // components written (MoveX writes x only)

    // --- Timing
    float duration = 0.0f;
    float delay = 0.0f;
    double position = 0.0;  // seconds since creation, the delay included
    int loops = 1;          // -1: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    bool started = false;   // the delay is over and the start values are captured
    bool finished = false;  // inside a sequence: played to its end in this loop of the parent
    int lastLoop = 0;

    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultBackOvershoot;
    EaseFunction customEase;

    // --- Targets
    Ref<const Object> target;
    bool hasTarget = false;
    Ref<Entity> entity;
    void* field = nullptr;

    // --- Values: floats, vectors and colours all travel as four floats.
    bool relative = false;
    glm::vec4 endInput{0.0f};
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    glm::vec4 lastOffset{0.0f};  // shake and punch move additively, so other moves still apply
    std::function<glm::vec4()> getter;
    std::function<void(const glm::vec4&)> setter;

    // --- Shake, punch and path
    glm::vec3 strength{0.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    float elasticity = 1.0f;
    std::vector<glm::vec3> points;  // shake waypoints, or the path's waypoints as given
    std::vector<glm::vec3> controlPoints;
    PathCurve curve;
    PathOptions pathOptions;

    // --- Callbacks
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;

    // --- Sequence
    std::vector<SequenceItem> items;
    float lastInsertAt = 0.0f;  // where Join places the next tween

    float OneLoopWithDelay() const { return delay + duration * static_cast<float>(loops < 0 ? 1 : loops); }
};

}  // namespace detail
}  // namespace engine

/*
 * Runs the animations: it pools their records, keeps the list of running ones and computes the
 * values they write. Factories take a record from Acquire and list it in running_; each frame
 * Update moves it through GotoPosition, GotoElapsed and Apply, down to an entity, a field or a
 * setter. Start values are read only when the delay is over. Tweens in a sequence leave running_
 * and are driven by their parent's Apply. Ending a tween just marks its record dead; Compact
 * returns it to the pool later, and Update holds that back until its pass is over.
 */
#include "engine/tween/tweens.h"

#include "engine/core/log.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

using detail::TweenKind;
using detail::TweenProperty;

// Shorter than this a tween completes on its first frame (and an endless one never spins its loops).
constexpr float kMinDuration = 1e-5f;
// Frame times summed in floats drift by a few ulps: a 1 s tween must be over after 60 frames of 1/60 s.
constexpr float kTimeEpsilon = 1e-5f;
// Upper limit on the waypoints of one shake: a vibrato of 10 over 10 seconds asks for 100 and gets
// 64.
constexpr int kMaxShakePoints = 64;
constexpr std::uint8_t kAllAxes = 0b1111;

glm::vec4 FromColor(Color c) {
    return {c.r, c.g, c.b, c.a};
}
// Clamps while converting, because an ease that overshoots can carry a channel outside 0..1.
Color ToColor(const glm::vec4& v) {
    return Color{std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f), std::clamp(v.z, 0.0f, 1.0f),
                 std::clamp(v.w, 0.0f, 1.0f)};
}

// These properties go through the entity, so TargetsAlive must check it before Read or Write uses
// the pointer.
bool IsEntityProperty(TweenProperty p) {
    switch (p) {
        case TweenProperty::Position:
        case TweenProperty::LocalPosition:
        case TweenProperty::LocalScale:
        case TweenProperty::Rotation:
        case TweenProperty::LocalRotation:
            return true;
        default:
            return false;
    }
}

// Bit 0 of the mask is x, bit 1 is y and bit 2 is z. Components left out keep their current value,
// which lets MoveX and MoveY run on one entity together.
glm::vec3 Masked(glm::vec3 current, const glm::vec4& value, std::uint8_t mask) {
    for (int i = 0; i < 3; ++i) {
        if (mask & (1u << i)) current[i] = value[i];
    }
    return current;
}

// Where a tween stands at `elapsed` seconds after its delay.
struct LoopPoint {
    // The loop counts from 0 and local is the time within it. A finished tween stands at the end
    // of its last loop, not at the start of the next.
    int loop = 0;
    float local = 0.0f;
    bool done = false;
};

// With a duration of 2 and 3 loops, 5 seconds gives loop 2 at 1 second, and 6 seconds gives loop 2
// at 2 seconds, done.
LoopPoint Locate(const detail::TweenData& t, float elapsed) {
    const bool endless = t.loops < 0;
    const int loops = endless ? 1 : std::max(1, t.loops);
    const float d = t.duration;
    // Handled first because the division below needs a real duration. A finite tween is done at
    // once; an endless one stays in loop 0 and never finishes.
    if (d <= kMinDuration) return {endless ? 0 : loops - 1, d, !endless};
    if (!endless && elapsed + kTimeEpsilon >= d * static_cast<float>(loops)) return {loops - 1, d, true};
    const int loop = static_cast<int>(std::floor((elapsed + kTimeEpsilon) / d));
    // The epsilon may pick the next loop a hair early, which would make the local time slightly
    // negative; the clamp brings it to 0.
    return {loop, std::clamp(elapsed - static_cast<float>(loop) * d, 0.0f, d), false};
}

// Loops count from 0, so in a yoyo loops 1, 3, 5 run backwards.
bool PlaysForward(const detail::TweenData& t, int loop) {
    return !(t.loopType == LoopType::Yoyo && loop % 2 == 1);
}

}  // namespace

Tweens::Tweens(Runtime& runtime) : runtime_(runtime) {
    // Only a starting capacity; both lists grow beyond it when needed.
    running_.reserve(64);
    free_.reserve(64);
}

Tweens::~Tweens() {
    // Callbacks may hold handles or objects; drop them while the pool is still whole.
    for (auto& d : pool_) {
        // With these two flags set, Data returns null for handles that outlive this object but
        // still find the record.
        d->inUse = false;
        d->dead = true;
        d->onComplete = nullptr;
        d->onUpdate = nullptr;
        d->onStepComplete = nullptr;
        d->items.clear();
    }
}

// Passes both clocks on; Update picks one for each tween by its unscaled flag.
void Tweens::OnAfterUpdate() {
    Update(runtime_.DeltaTime(), runtime_.UnscaledDeltaTime());
}

// ---------------------------------------------------------------------------------------------- pool

std::shared_ptr<detail::TweenData> Tweens::Acquire(TweenKind kind) {
    std::shared_ptr<Data> data;
    if (!free_.empty()) {
        // The free list holds raw pointers, so the slot leads back to the shared pointer that
        // handles need for their weak reference. Slots stay valid because the pool only grows and
        // is never reordered.
        data = pool_[free_.back()->slot];
        free_.pop_back();
    } else {
        data = std::make_shared<Data>();
        data->owner = this;
        data->slot = pool_.size();
        pool_.push_back(data);
    }
    // A reused record was already reset by Recycle, so only its identity is set here. The
    // generation is left alone, as Recycle has moved it past the old handles.
    data->inUse = true;
    data->dead = false;
    data->kind = kind;
    return data;
}

// The check on inUse keeps a record from entering the free list twice, which would hand it to two
// tweens. Children go back together with their sequence, at whatever depth.
void Tweens::Recycle(Data& t) {
    if (!t.inUse) return;
    for (auto& item : t.items) {
        if (item.child) Recycle(*item.child);
    }
    // Reset to the defaults, keeping the buffers' capacity.
    t.inUse = false;
    t.dead = true;
    t.targetLost = false;
    // This is what ends old handles: one holding generation 1 no longer matches once the record is
    // reused as generation 2.
    ++t.generation;
    t.parent = nullptr;
    t.kind = TweenKind::Value;
    t.property = TweenProperty::None;
    t.axisMask = kAllAxes;
    t.duration = t.delay = 0.0f;
    t.position = 0.0;
    t.loops = 1;
    t.loopType = LoopType::Restart;
    t.unscaled = t.paused = t.started = t.finished = false;
    t.lastLoop = 0;
    t.ease = Ease::OutQuad;
    t.overshoot = kDefaultBackOvershoot;
    t.customEase = nullptr;
    t.target.Reset();
    t.hasTarget = false;
    t.entity.Reset();
    t.field = nullptr;
    t.relative = false;
    t.endInput = t.start = t.end = t.lastOffset = glm::vec4(0.0f);
    t.getter = nullptr;
    t.setter = nullptr;
    t.strength = glm::vec3(0.0f);
    t.vibrato = 10;
    t.randomness = 90.0f;
    t.fadeOut = true;
    t.elasticity = 1.0f;
    t.points.clear();
    t.controlPoints.clear();
    t.curve.Clear();
    t.pathOptions = PathOptions{};
    t.onComplete = nullptr;
    t.onUpdate = nullptr;
    t.onStepComplete = nullptr;
    // Must come after the loop above, which needs the items to reach the children.
    t.items.clear();
    t.lastInsertAt = 0.0f;
    free_.push_back(&t);
}

// Slides the survivors to the front in their order, so tweens keep playing in the order they were
// launched. It moves entries and frees records, so it must not run while Update walks the list.
void Tweens::Compact() {
    std::size_t keep = 0;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        Data* d = running_[i];
        if (!d->inUse) continue;  // recycled along with the sequence it had joined
        // Dropped from the list but not recycled: the sequence's items still point to the record
        // and return it when the sequence itself is recycled.
        if (d->parent) continue;  // now played by its sequence
        if (d->dead) {
            Recycle(*d);
            continue;
        }
        running_[keep++] = d;
    }
    running_.resize(keep);
}

Tween Tweens::Launch(const std::shared_ptr<Data>& data) {
    // The list holds plain pointers, since the pool owns the records. A new tween is not advanced
    // here, so the caller can still chain settings on the returned handle.
    running_.push_back(data.get());
    return Tween(data);
}

// ---------------------------------------------------------------------------------------------- factories

Tween Tweens::EntityValue(Entity* entity, TweenProperty property, glm::vec4 end, std::uint8_t mask,
                          float duration) {
    // The empty handle returned here ignores every later call, so a chain of settings on it needs
    // no check by the caller.
    if (!entity) {
        Log::Warning("Tweens: no entity to animate");
        return {};
    }
    auto d = Acquire(TweenKind::Value);
    d->property = property;
    d->entity = entity;
    // The entity doubles as the default target, so KillTweensOf(entity) finds the tween. SetTarget
    // may later change the target while the entity being moved stays the same.
    d->target = entity;
    d->hasTarget = true;
    d->endInput = end;
    d->axisMask = mask;
    d->duration = std::max(0.0f, duration);
    return Launch(d);
}

Tween Tweens::Move(Entity* e, glm::vec3 end, float duration) {
    return EntityValue(e, TweenProperty::Position, glm::vec4(end, 0.0f), 0b111, duration);
}
Tween Tweens::MoveX(Entity* e, float x, float duration) {
    return EntityValue(e, TweenProperty::Position, {x, 0, 0, 0}, 0b001, duration);
}
Tween Tweens::MoveY(Entity* e, float y, float duration) {
    return EntityValue(e, TweenProperty::Position, {0, y, 0, 0}, 0b010, duration);
}
Tween Tweens::LocalMove(Entity* e, glm::vec3 end, float duration) {
    return EntityValue(e, TweenProperty::LocalPosition, glm::vec4(end, 0.0f), 0b111, duration);
}
Tween Tweens::LocalMoveX(Entity* e, float x, float duration) {
    return EntityValue(e, TweenProperty::LocalPosition, {x, 0, 0, 0}, 0b001, duration);
}
Tween Tweens::LocalMoveY(Entity* e, float y, float duration) {
    return EntityValue(e, TweenProperty::LocalPosition, {0, y, 0, 0}, 0b010, duration);
}
Tween Tweens::Scale(Entity* e, glm::vec3 end, float duration) {
    return EntityValue(e, TweenProperty::LocalScale, glm::vec4(end, 0.0f), 0b111, duration);
}
// One factor for all three axes, z included.
Tween Tweens::Scale(Entity* e, float end, float duration) {
    return Scale(e, glm::vec3(end), duration);
}
// The angle travels in x as a plain number and is not wrapped: going from a value of 350 to 10
// turns back through 340 degrees, not forward through 20.
Tween Tweens::Rotate(Entity* e, float degrees, float duration) {
    return EntityValue(e, TweenProperty::Rotation, {degrees, 0, 0, 0}, 0b001, duration);
}
Tween Tweens::LocalRotate(Entity* e, float degrees, float duration) {
    return EntityValue(e, TweenProperty::LocalRotation, {degrees, 0, 0, 0}, 0b001, duration);
}

Tween Tweens::CustomValue(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                          glm::vec4 end, float duration) {
    // The typed overloads below all end here. They wrap their functions so that each value travels
    // as four floats, with unused components at 0.
    auto d = Acquire(TweenKind::Value);
    d->property = TweenProperty::Custom;
    d->getter = std::move(getter);
    d->setter = std::move(setter);
    d->endInput = end;
    d->duration = std::max(0.0f, duration);
    return Launch(d);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    // Checked before wrapping, because afterwards the lambdas are never empty and calling an empty
    // std::function inside them would throw.
    if (!getter || !setter) {
        Log::Warning("Tweens: a value tween needs a getter and a setter");
        return {};
    }
    return CustomValue([g = std::move(getter)] { return glm::vec4(g(), 0, 0, 0); },
                       [s = std::move(setter)](const glm::vec4& v) { s(v.x); }, {end, 0, 0, 0}, duration);
}

Tween Tweens::To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end,
                 float duration) {
    if (!getter || !setter) {
        Log::Warning("Tweens: a value tween needs a getter and a setter");
        return {};
    }
    return CustomValue([g = std::move(getter)] { return glm::vec4(g(), 0, 0); },
                       [s = std::move(setter)](const glm::vec4& v) { s(glm::vec2(v)); }, glm::vec4(end, 0, 0),
                       duration);
}

Tween Tweens::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end,
                 float duration) {
    if (!getter || !setter) {
        Log::Warning("Tweens: a value tween needs a getter and a setter");
        return {};
    }
    return CustomValue([g = std::move(getter)] { return glm::vec4(g(), 0); },
                       [s = std::move(setter)](const glm::vec4& v) { s(glm::vec3(v)); }, glm::vec4(end, 0),
                       duration);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                 float duration) {
    if (!getter || !setter) {
        Log::Warning("Tweens: a value tween needs a getter and a setter");
        return {};
    }
    // The end colour is not clamped here; ToColor limits each value to 0..1 just before it reaches
    // the setter.
    return CustomValue([g = std::move(getter)] { return FromColor(g()); },
                       [s = std::move(setter)](const glm::vec4& v) { s(ToColor(v)); }, FromColor(end),
                       duration);
}

// The field's type is lost in the void pointer, so the property must name the real type: Read and
// Write cast by it. The owner's life stands in for the field's, so the field must not go before
// its owner.
Tween Tweens::FieldValue(const Object* owner, void* field, TweenProperty property, glm::vec4 end,
                         float duration) {
    if (!owner || !field) {
        Log::Warning("Tweens: a field tween needs its owner and the field");
        return {};
    }
    auto d = Acquire(TweenKind::Value);
    d->property = property;
    d->field = field;
    d->target = owner;
    d->hasTarget = true;
    d->endInput = end;
    d->duration = std::max(0.0f, duration);
    return Launch(d);
}

Tween Tweens::To(const Object* owner, float* field, float end, float duration) {
    return FieldValue(owner, field, TweenProperty::FieldFloat, {end, 0, 0, 0}, duration);
}
Tween Tweens::To(const Object* owner, glm::vec2* field, glm::vec2 end, float duration) {
    return FieldValue(owner, field, TweenProperty::FieldVec2, glm::vec4(end, 0, 0), duration);
}
Tween Tweens::To(const Object* owner, glm::vec3* field, glm::vec3 end, float duration) {
    return FieldValue(owner, field, TweenProperty::FieldVec3, glm::vec4(end, 0), duration);
}
Tween Tweens::To(const Object* owner, Color* field, Color end, float duration) {
    return FieldValue(owner, field, TweenProperty::FieldColor, FromColor(end), duration);
}

Tween Tweens::Path(Entity* entity, std::span<const glm::vec3> waypoints, float duration,
                   PathOptions options) {
    if (!entity) {
        Log::Warning("Tweens: no entity to move along a path");
        return {};
    }
    if (waypoints.empty()) {
        Log::Warning("Tweens: a path needs at least one waypoint");
        return {};
    }
    auto d = Acquire(TweenKind::Path);
    // ApplyPath does the moving, not Write, but the property still matters: it makes TargetsAlive
    // check the entity.
    d->property = options.space == PathSpace::World ? TweenProperty::Position : TweenProperty::LocalPosition;
    d->entity = entity;
    d->target = entity;
    d->hasTarget = true;
    // Copied, because the curve is built only at the start, when the caller's span may be gone.
    d->points.assign(waypoints.begin(), waypoints.end());
    d->pathOptions = options;
    d->duration = std::max(0.0f, duration);
    return Launch(d);
}

Tween Tweens::ShakePosition(Entity* entity, float duration, glm::vec3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    if (!entity) {
        Log::Warning("Tweens: no entity to shake");
        return {};
    }
    auto d = Acquire(TweenKind::Shake);
    d->property = TweenProperty::LocalPosition;
    d->entity = entity;
    d->target = entity;
    d->hasTarget = true;
    d->duration = std::max(0.0f, duration);
    d->strength = strength;
    d->vibrato = vibrato;
    // The deviation from a straight reversal, to either side: 0 swings back and forth along one
    // line, 180 allows any direction.
    d->randomness = std::clamp(randomness, 0.0f, 180.0f);
    d->fadeOut = fadeOut;
    d->ease = Ease::Linear;
    return Launch(d);
}

Tween Tweens::ShakePosition(Entity* entity, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    // Leaves z at 0, so the shake stays in the xy plane.
    return ShakePosition(entity, duration, glm::vec3(strength, strength, 0.0f), vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeCamera(Component* camera, float duration, float strength, int vibrato, float randomness,
                          bool fadeOut) {
    if (!camera) {
        Log::Warning("Tweens: no camera to shake");
        return {};
    }
    Tween t = ShakePosition(&camera->GetEntity(), duration, strength, vibrato, randomness, fadeOut);
    // Moves the camera's entity but answers to the component: KillTweensOf(camera) finds this
    // shake, while asking for the entity does not. It also ends when either of them is destroyed.
    t.SetTarget(camera);
    return t;
}

Tween Tweens::PunchPosition(Entity* entity, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    if (!entity) {
        Log::Warning("Tweens: no entity to punch");
        return {};
    }
    auto d = Acquire(TweenKind::Punch);
    d->property = TweenProperty::LocalPosition;
    d->entity = entity;
    d->target = entity;
    d->hasTarget = true;
    d->duration = std::max(0.0f, duration);
    d->strength = punch;
    d->vibrato = vibrato;
    // Scales only the swings against the punch: 0 removes them and 1 leaves them at full size.
    d->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    d->ease = Ease::Linear;
    return Launch(d);
}

Tween Tweens::PunchScale(Entity* entity, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    Tween t = PunchPosition(entity, punch, duration, vibrato, elasticity);
    // Possible because the tween has not started: AddOffset looks at the property when it applies
    // an offset. With no entity the handle is empty and nothing is changed.
    if (auto* d = t.Data()) d->property = TweenProperty::LocalScale;
    return t;
}

// Listed at once, so its items must be added before its first frame. One left empty has no
// duration and completes on that frame.
Sequence Tweens::NewSequence() {
    auto d = Acquire(TweenKind::Sequence);
    d->ease = Ease::Linear;
    running_.push_back(d.get());
    return Sequence(d);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn) {
    // An interval writes no value; its duration is the wait, and the ordinary completion step
    // calls the function.
    auto d = Acquire(TweenKind::Interval);
    d->duration = std::max(0.0f, seconds);
    d->ease = Ease::Linear;
    d->onComplete = std::move(fn);
    return Launch(d);
}

// ---------------------------------------------------------------------------------------------- sequences

void Tweens::AddToSequence(Data& sequence, const Tween& tween, float at) {
    Data* child = tween.Data();
    if (!child) {
        Log::Warning("Tweens: the tween added to a sequence has already ended");
        return;
    }
    if (sequence.started) {
        Log::Warning("Tweens: a sequence cannot change once it has started");
        return;
    }
    bool cycle = child == &sequence;
    // Walks up the parents, so a sequence cannot be placed inside itself through others. Playback
    // and recycling recurse through the items and would never end on a ring.
    for (Data* p = sequence.parent; p && !cycle; p = p->parent) cycle = p == child;
    if (cycle || child->parent || child->started) {
        Log::Warning("Tweens: a tween can join one sequence, before it starts");
        return;
    }
    if (child->loops < 0) {
        Log::Warning("Tweens: an endless tween plays once inside a sequence");
        child->loops = 1;
    }
    // From here Update skips the child and the next Compact drops it from running_, leaving the
    // sequence to drive it.
    child->parent = &sequence;
    sequence.items.push_back(detail::SequenceItem{at, child, {}, false});
    sequence.lastInsertAt = at;
    // A child of 1 second with a delay of 0.5 and 2 loops, placed at 3, ends at 5.5. The length is
    // read only here, so a nested sequence has to be filled before it is added.
    sequence.duration = std::max(sequence.duration, at + child->OneLoopWithDelay());
}

void Tweens::LayOutSequence(Data& t) {
    // Timeline order; an insertion sort keeps equal times in the order they were added, without the
    // temporary buffer of std::stable_sort.
    auto& items = t.items;
    for (std::size_t i = 1; i < items.size(); ++i) {
        for (std::size_t j = i; j > 0 && items[j - 1].at > items[j].at; --j)
            std::swap(items[j - 1], items[j]);
    }
}

// Runs from the first item on every visit; the fired and finished flags keep items already played
// from running again in the same loop. Stopping at the first later item relies on the order set by
// LayOutSequence.
void Tweens::SequenceForward(Data& t, float local, bool callbacks) {
    for (auto& item : t.items) {
        if (item.at > local) break;
        if (!item.child) {
            if (!item.fired) {
                item.fired = true;
                if (callbacks && item.callback) item.callback();
                // A callback may kill this sequence or one above it, so nothing more may play
                // after that.
                if (!Alive(t)) return;
            }
            continue;
        }
        Data& c = *item.child;
        if (c.dead || c.finished) continue;
        // The child's clock starts at its place on the timeline, with its own delay counted from
        // there: placed at 2, it is at 1.5 when the sequence is at 3.5.
        GotoPosition(c, local - item.at, callbacks);
        if (!Alive(t)) return;
    }
}

// Puts every started child where it stands at `local`: the ones still ahead back at their start
// (latest first), then the others in timeline order, so the latest one touching a value wins.
void Tweens::SequenceBackward(Data& t, float local) {
    auto seek = [this](detail::SequenceItem& item, float position) {
        Data& c = *item.child;
        // A child that never started has captured no start value, so there is nothing to put back.
        if (c.dead || !c.started) return;
        if (!TargetsAlive(c)) {
            LoseTarget(c);
            return;
        }
        const LoopPoint p = Locate(c, std::max(0.0f, position - c.delay));
        Apply(c, p.loop, p.local, false);
    };
    for (std::size_t i = t.items.size(); i-- > 0;) {
        if (t.items[i].child && t.items[i].at > local) seek(t.items[i], 0.0f);
    }
    for (auto& item : t.items) {
        if (item.child && item.at <= local) seek(item, local - item.at);
    }
}

// Readies the sequence for its next loop. Children stay started and keep the start values from
// their first run, so each loop repeats the same motion. A yoyo does not rewind, since its next
// loop sets out from where this one ended.
void Tweens::SequenceWrap(Data& t, bool rewindValues) {
    // A lambda cannot name itself, so it receives itself as an argument in order to descend into
    // nested sequences.
    auto resetFlags = [](auto& self, Data& s) -> void {
        for (auto& item : s.items) {
            item.fired = false;
            if (!item.child) continue;
            item.child->finished = false;
            item.child->lastLoop = 0;
            if (item.child->kind == TweenKind::Sequence) self(self, *item.child);
        }
    };
    resetFlags(resetFlags, t);
    if (rewindValues) SequenceBackward(t, 0.0f);
}

// ---------------------------------------------------------------------------------------------- playback

bool Tweens::Alive(const Data& t) {
    for (const Data* p = &t; p; p = p->parent) {
        if (p->dead) return false;
    }
    return true;
}

// No callback fires here. The extra flag lets EveryChildLost tell a lost tween from one that was
// killed.
void Tweens::LoseTarget(Data& t) {
    t.dead = true;
    t.targetLost = true;
}

// A sequence whose every tween lost its target has nothing left to play, and its callbacks would most
// likely touch what is gone: it dies quietly as well.
bool Tweens::EveryChildLost(const Data& t) const {
    bool any = false;
    for (const auto& item : t.items) {
        if (!item.child) continue;
        // Also tests the target directly, because a child whose turn has not come yet is not
        // marked although its target may be gone.
        if (!item.child->targetLost && TargetsAlive(*item.child)) return false;
        any = true;
    }
    // False for a sequence made only of callbacks, which therefore plays on.
    return any;
}

bool Tweens::TargetsAlive(const Data& t) const {
    // A tween without a target passes; only one that had a target and lost it fails.
    if (t.hasTarget && !t.target) return false;
    if (IsEntityProperty(t.property) && !t.entity) return false;
    return true;
}

float Tweens::Eased(const Data& t, float fraction) const {
    // The input is limited to 0..1 for custom curves too, but the result is not, so an ease may
    // overshoot.
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (t.customEase) return t.customEase(fraction);
    return Evaluate(t.ease, fraction, t.overshoot);
}

glm::vec4 Tweens::Read(const Data& t) const {
    // May be null for fields and custom values; the entity cases below rely on TargetsAlive having
    // been checked first, as Start and Apply do.
    Entity* e = t.entity.Get();
    switch (t.property) {
        case TweenProperty::Custom:
            return t.getter ? t.getter() : glm::vec4(0.0f);
        case TweenProperty::FieldFloat:
            return {*static_cast<const float*>(t.field), 0, 0, 0};
        case TweenProperty::FieldVec2:
            return glm::vec4(*static_cast<const glm::vec2*>(t.field), 0, 0);
        case TweenProperty::FieldVec3:
            return glm::vec4(*static_cast<const glm::vec3*>(t.field), 0);
        case TweenProperty::FieldColor:
            return FromColor(*static_cast<const Color*>(t.field));
        case TweenProperty::Position:
            return glm::vec4(e->Position(), 0);
        case TweenProperty::LocalPosition:
            return glm::vec4(e->LocalPosition(), 0);
        case TweenProperty::LocalScale:
            return glm::vec4(e->LocalScale(), 0);
        case TweenProperty::Rotation:
            return {e->Rotation(), 0, 0, 0};
        case TweenProperty::LocalRotation:
            return {e->LocalRotation(), 0, 0, 0};
        case TweenProperty::None:
            break;
    }
    return glm::vec4(0.0f);
}

void Tweens::Write(Data& t, glm::vec4 v) {
    Entity* e = t.entity.Get();
    switch (t.property) {
        case TweenProperty::Custom:
            if (t.setter) t.setter(v);
            break;
        case TweenProperty::FieldFloat:
            *static_cast<float*>(t.field) = v.x;
            break;
        case TweenProperty::FieldVec2:
            *static_cast<glm::vec2*>(t.field) = glm::vec2(v);
            break;
        case TweenProperty::FieldVec3:
            *static_cast<glm::vec3*>(t.field) = glm::vec3(v);
            break;
        case TweenProperty::FieldColor:
            *static_cast<Color*>(t.field) = ToColor(v);
            break;
        case TweenProperty::Position:
            // Reads the position afresh, so axes outside the mask keep what others wrote since the
            // last frame.
            e->SetPosition(Masked(e->Position(), v, t.axisMask));
            break;
        case TweenProperty::LocalPosition:
            e->SetLocalPosition(Masked(e->LocalPosition(), v, t.axisMask));
            break;
        case TweenProperty::LocalScale:
            e->SetLocalScale(Masked(e->LocalScale(), v, t.axisMask));
            break;
        case TweenProperty::Rotation:
            e->SetRotation(v.x);
            break;
        case TweenProperty::LocalRotation:
            e->SetLocalRotation(v.x);
            break;
        case TweenProperty::None:
            break;
    }
}

// Adds to the current value rather than setting it, so the entity can be moved by something else
// during a shake or punch. Callers pass the difference from the offset already applied.
void Tweens::AddOffset(Data& t, glm::vec4 offset) {
    Entity* e = t.entity.Get();
    if (t.property == TweenProperty::LocalScale) {
        e->SetLocalScale(e->LocalScale() + glm::vec3(offset));
    } else {
        e->SetLocalPosition(e->LocalPosition() + glm::vec3(offset));
    }
}

// Runs once per tween, when its delay is over. Reading the value this late lets a tween in a
// sequence set out from where the one before it ended.
bool Tweens::Start(Data& t) {
    if (!TargetsAlive(t)) {
        LoseTarget(t);  // quietly: the target went before the tween began
        return false;
    }
    t.started = true;
    t.lastLoop = 0;
    switch (t.kind) {
        case TweenKind::Value:
            t.start = Read(t);
            // A relative end of 3 from a start of 5 becomes 8; otherwise the end is taken as
            // given.
            t.end = t.relative ? t.start + t.endInput : t.endInput;
            break;
        case TweenKind::Shake:
            BuildShake(t);
            t.lastOffset = glm::vec4(0.0f);
            break;
        case TweenKind::Punch:
            t.lastOffset = glm::vec4(0.0f);
            break;
        case TweenKind::Path: {
            Entity* e = t.entity.Get();
            t.controlPoints.clear();
            // The current position becomes the first point, so a single waypoint already makes a
            // path and the mover does not jump at the start.
            t.controlPoints.push_back(t.pathOptions.space == PathSpace::World ? e->Position()
                                                                              : e->LocalPosition());
            t.controlPoints.insert(t.controlPoints.end(), t.points.begin(), t.points.end());
            t.curve.Build(t.controlPoints, t.pathOptions.samplesPerSegment);
            break;
        }
        case TweenKind::Sequence:
            LayOutSequence(t);
            break;
        case TweenKind::Interval:
            break;
    }
    return true;
}

void Tweens::Advance(Data& t, float seconds) {
    // Summed in double, so small frame times still count after long play. Negative times count as
    // 0, so a tween never runs back.
    t.position += std::max(0.0f, seconds);
    GotoPosition(t, static_cast<float>(t.position), true);
}

void Tweens::GotoPosition(Data& t, float position, bool callbacks) {
    if (!t.started) {
        // Still waiting: nothing is read or written until the delay is over.
        if (position + kTimeEpsilon < t.delay) return;
        if (!Start(t)) return;
    }
    // What is left of the frame after the delay is kept: with a delay of 0.5, position 0.6 starts
    // the tween 0.1 seconds in.
    GotoElapsed(t, std::max(0.0f, position - t.delay), callbacks);
}

// Brings the tween to a point in time: closes the loops that ended, applies the value, then
// reports. Each callback may kill the tween, which is why Alive is asked again after it.
void Tweens::GotoElapsed(Data& t, float elapsed, bool callbacks) {
    const LoopPoint p = Locate(t, elapsed);
    // Loops that ended since the last visit: a sequence first plays out the rest of its loop.
    while (t.lastLoop < p.loop) {
        if (t.kind == TweenKind::Sequence) {
            // Moves the sequence to the end of the loop, so that items between the last frame and
            // the wrap still play.
            Apply(t, t.lastLoop, t.duration, callbacks);
            if (!Alive(t)) return;
        }
        ++t.lastLoop;
        if (callbacks && t.onStepComplete) {
            t.onStepComplete();
            if (!Alive(t)) return;
        }
        if (t.kind == TweenKind::Sequence) SequenceWrap(t, t.loopType != LoopType::Yoyo);
        // From loop 0 to loop 5 the count goes 1, then 4, then 5, so OnStepComplete fires twice
        // and not five times.
        if (p.loop - t.lastLoop > 1) t.lastLoop = p.loop - 1;  // a long frame skips whole loops silently
    }
    Apply(t, p.loop, p.local, callbacks);
    if (t.kind == TweenKind::Sequence && EveryChildLost(t)) LoseTarget(t);
    if (!Alive(t)) return;
    if (callbacks && t.onUpdate) {
        t.onUpdate();
        if (!Alive(t)) return;
    }
    if (!p.done) return;
    // A child is only marked finished and not dead, so its sequence can play it again in the next
    // loop.
    t.finished = true;
    if (!t.parent) t.dead = true;  // handles read as ended while OnComplete runs
    if (callbacks && t.onStepComplete) t.onStepComplete();
    if (callbacks && t.onComplete) t.onComplete();
}

void Tweens::Apply(Data& t, int loop, float local, bool callbacks) {
    if (!TargetsAlive(t)) {
        LoseTarget(t);
        return;
    }
    // A tween too short to divide by goes straight to its end. As a yoyo of two loops it stands at
    // the end of the backward loop, which is the start value.
    const float fraction = t.duration > kMinDuration ? local / t.duration : 1.0f;
    const bool forward = PlaysForward(t, loop);
    switch (t.kind) {
        case TweenKind::Value:
            ApplyValue(t, loop, local);
            break;
        case TweenKind::Interval:
            break;
        case TweenKind::Shake:
            ApplyShake(t, fraction);
            break;
        case TweenKind::Punch:
            ApplyPunch(t, fraction);
            break;
        case TweenKind::Path:
            // Backwards, the fraction is mirrored before easing, so the way back retraces the way
            // out in time.
            ApplyPath(t, Eased(t, forward ? fraction : 1.0f - fraction));
            break;
        case TweenKind::Sequence:
            // Played forward, children start and complete with their callbacks; backwards (a yoyo)
            // or when only seeking, they are just put where they stand.
            if (forward && callbacks) {
                SequenceForward(t, local, callbacks);
            } else {
                // A backward loop counts from the end: 0.5 seconds into a 2 second sequence shows
                // its state at 1.5.
                SequenceBackward(t, forward ? local : t.duration - local);
            }
            break;
    }
}

void Tweens::ApplyValue(Data& t, int loop, float local) {
    const float fraction = t.duration > kMinDuration ? local / t.duration : 1.0f;
    // A yoyo at a quarter of loop 1 uses 0.75, so the ease is retraced and not started anew from
    // the other end.
    const float k = Eased(t, PlaysForward(t, loop) ? fraction : 1.0f - fraction);
    const glm::vec4 change = t.end - t.start;
    glm::vec4 base = t.start;
    // Going from 0 to 10, loop 2 at half its eased way gives 20 + 5 = 25.
    if (t.loopType == LoopType::Incremental) base += change * static_cast<float>(loop);
    // Computed from the captured start each time and not from the current value, so no error
    // builds up over the frames.
    Write(t, base + change * k);
}

void Tweens::BuildShake(Data& t) {
    Random& rng = runtime_.Rng("shake");
    // Vibrato counts swings per second: 10 over 0.5 seconds gives 5 waypoints. At least 2 are
    // needed, one to swing out and the last to come back.
    const int swings = std::clamp(static_cast<int>(std::lround(static_cast<float>(t.vibrato) * t.duration)),
                                  2, kMaxShakePoints);
    t.points.clear();
    float angle = rng.Range(0.0f, 360.0f);
    for (int i = 0; i < swings - 1; ++i) {
        // With 5 swings the four outer points are scaled by 1, 0.75, 0.5 and 0.25.
        const float decay = t.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings - 1) : 1.0f;
        const float rad = angle * std::numbers::pi_v<float> / 180.0f;
        t.points.push_back(glm::vec3(std::cos(rad) * t.strength.x, std::sin(rad) * t.strength.y, 0.0f) *
                           decay);
        // Turning by half a circle throws each swing to the opposite side, and the random part
        // varies the line.
        angle += 180.0f + rng.Range(-t.randomness, t.randomness);
    }
    t.points.push_back(glm::vec3(0.0f));  // ends where it began
}

void Tweens::ApplyShake(Data& t, float fraction) {
    glm::vec3 offset(0.0f);
    const std::size_t n = t.points.size();
    // At the end the offset is exactly 0, so the shake leaves no trace.
    if (n > 0 && fraction < 1.0f) {
        // Waypoint i is reached at (i + 1) / n of the shake; it leaves from the rest position.
        const float at = std::max(0.0f, fraction) * static_cast<float>(n);
        // With 5 waypoints and a fraction of 0.3, at is 1.5: halfway from waypoint 0 to waypoint
        // 1. The minimum guards the index against rounding up to n.
        const std::size_t i = std::min(n - 1, static_cast<std::size_t>(at));
        const glm::vec3 from = i == 0 ? glm::vec3(0.0f) : t.points[i - 1];
        offset = from + (t.points[i] - from) * (at - static_cast<float>(i));
    }
    // Takes back the previous offset and adds the new one in a single step.
    AddOffset(t, glm::vec4(offset, 0.0f) - t.lastOffset);
    t.lastOffset = glm::vec4(offset, 0.0f);
}

void Tweens::ApplyPunch(Data& t, float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // Each half swing is one arc of the sine. Vibrato 10 over 0.5 seconds gives 5 arcs: the first
    // is with the punch, the second against it, and so on.
    const float halfSwings =
        static_cast<float>(std::max(2L, std::lround(static_cast<float>(t.vibrato) * t.duration)));
    float s = std::sin(std::numbers::pi_v<float> * halfSwings * fraction);
    if (s < 0.0f) s *= t.elasticity;
    // The factor 1 - fraction fades the swings and makes the last offset 0. With those 5 arcs,
    // fraction 0.1 gives 0.9 of the strength, and fraction 0.3 gives -0.7 times the elasticity.
    const glm::vec4 offset(t.strength * ((1.0f - fraction) * s), 0.0f);
    AddOffset(t, offset - t.lastOffset);
    t.lastOffset = offset;
}

void Tweens::ApplyPath(Data& t, float k) {
    Entity* e = t.entity.Get();
    const bool world = t.pathOptions.space == PathSpace::World;
    const glm::vec3 p = t.curve.PointAt(k);
    if (world) {
        e->SetPosition(p);
    } else {
        e->SetLocalPosition(p);
    }
    const float ahead = t.pathOptions.lookAhead;
    if (ahead <= 0.0f) return;
    // Near the end there is no path left to look at, so the direction comes from a point behind.
    // With a look-ahead of 0.1, this begins once k passes 0.9.
    glm::vec3 dir = k + ahead <= 1.0f ? t.curve.PointAt(k + ahead) - p : p - t.curve.PointAt(k - ahead);
    // Two points that coincide give no direction, so the mover keeps its last rotation.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const float degrees = std::atan2(dir.y, dir.x) * 180.0f / std::numbers::pi_v<float>;
    if (world) {
        e->SetRotation(degrees);
    } else {
        e->SetLocalRotation(degrees);
    }
}

// ---------------------------------------------------------------------------------------------- frame

void Tweens::Update(float scaledSeconds, float unscaledSeconds) {
    // Tells Kill, KillTweensOf and KillAll, when called from callbacks, to leave compaction to the
    // end of this pass.
    updating_ = true;
    // Tweens made by callbacks during this pass wait for the next frame.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read by index on each turn, because a callback that launches a tween may make the vector
        // reallocate.
        Data* d = running_[i];
        if (d->dead || d->parent || d->paused) continue;
        Advance(*d, d->unscaled ? unscaledSeconds : scaledSeconds);
    }
    updating_ = false;
    Compact();
}

// ---------------------------------------------------------------------------------------------- killing

void Tweens::KillData(Data& t, bool complete) {
    if (t.dead) return;
    if (complete) {
        if (!t.started) {
            // Completing during the delay skips the rest of it, but the start values must still be
            // captured to reach the right end.
            t.position = t.delay;
            if (!Start(t)) return;
        }
        // An endless tween in loop 3 gets 4 loops; with a duration of 2 the total is 8 seconds,
        // the end of that loop.
        if (t.loops < 0) t.loops = t.lastLoop + 1;  // an endless loop ends with its current loop
        const float total = t.duration * static_cast<float>(std::max(1, t.loops));
        t.position = t.delay + total;
        GotoElapsed(t, total, true);
    }
    // Needed after completing as well, since a child in a sequence is only marked finished when it
    // reaches its end.
    t.dead = true;
}

// A nested sequence that matches the target counts as one and is ended whole; otherwise the search
// goes on among its children. Killed children keep their place in the items, and playback passes
// over them.
int Tweens::KillInSequence(Data& sequence, const Object* target, bool complete) {
    int killed = 0;
    for (auto& item : sequence.items) {
        Data* c = item.child;
        if (!c || c->dead) continue;
        if (c->hasTarget && c->target.Get() == target) {
            KillData(*c, complete);
            ++killed;
        } else if (c->kind == TweenKind::Sequence) {
            killed += KillInSequence(*c, target, complete);
        }
    }
    return killed;
}

int Tweens::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    // Tweens that completion callbacks start now are not the ones being killed.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Data* d = running_[i];
        // Children are skipped here because they are reached through their sequence, which avoids
        // counting them twice.
        if (d->dead || d->parent) continue;
        if (d->hasTarget && d->target.Get() == target) {
            KillData(*d, complete);
            ++killed;
        } else if (d->kind == TweenKind::Sequence) {
            killed += KillInSequence(*d, target, complete);
        }
    }
    if (!updating_) Compact();
    return killed;
}

void Tweens::KillAll(bool complete) {
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Data* d = running_[i];
        // Only top-level tweens are ended; their children stop with them, as Alive looks up
        // through the parents.
        if (!d->dead && !d->parent) KillData(*d, complete);
    }
    if (!updating_) Compact();
}

bool Tweens::IsTweening(const Object* target) const {
    if (!target) return false;
    auto search = [target](auto& self, const Data& d) -> bool {
        // A child already played in this loop does not count, although its record is still in use.
        // Paused and delayed tweens do count.
        if (d.dead || (d.parent && d.finished)) return false;
        if (d.hasTarget && d.target.Get() == target) return true;
        for (auto& item : d.items) {
            if (item.child && self(self, *item.child)) return true;
        }
        return false;
    };
    for (const Data* d : running_) {
        if (!d->parent && search(search, *d)) return true;
    }
    return false;
}

// A sequence counts as one whatever it holds, and paused or delayed tweens are included. Dead ones
// still waiting for Compact are not.
int Tweens::ActiveCount() const {
    int n = 0;
    for (const Data* d : running_) {
        if (!d->dead && !d->parent) ++n;
    }
    return n;
}

}  // namespace engine

// Tweens: the value-animation module. Creates tweens (moves, scales, rotations, any value through a
// getter and a setter, paths, shakes, punches, sequences), advances them once a frame after the
// update pass, and kills them by target.
//
//   auto& tweens = runtime.Get<Tweens>();
//   tweens.Scale(gear, 3.78f, 0.2f).SetEase(Ease::OutBack);
//   tweens.To([img] { return img->fill; }, [img](float v) { img->fill = v; }, 1.0f, 0.3f).SetTarget(img);
//
// A tween starts (captures its start value) on its first frame once its delay is over; a tween made
// during the update pass advances in that same frame. Records are pooled: a steady stream of short
// tweens does not allocate once the pool has grown.
#pragma once

#include "engine/core/color.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class Tweens : public Module {
public:
    explicit Tweens(Runtime& runtime);
    ~Tweens() override;

    // --- Entity transforms; the entity is the tween's target.
    Tween Move(Entity* entity, glm::vec3 end, float duration);
    Tween MoveX(Entity* entity, float x, float duration);
    Tween MoveY(Entity* entity, float y, float duration);
    Tween LocalMove(Entity* entity, glm::vec3 end, float duration);
    Tween LocalMoveX(Entity* entity, float x, float duration);
    Tween LocalMoveY(Entity* entity, float y, float duration);
    Tween Scale(Entity* entity, glm::vec3 end, float duration);
    Tween Scale(Entity* entity, float end, float duration);  // all three axes
    Tween Rotate(Entity* entity, float degrees, float duration);
    Tween LocalRotate(Entity* entity, float degrees, float duration);

    // --- Any value. Without SetTarget the functions must stay valid for the tween's life.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end,
             float duration);
    Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end,
             float duration);
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    // A field of an object (a fill amount, an opacity, a colour), written in place; `owner` is the target.
    Tween To(const Object* owner, float* field, float end, float duration);
    Tween To(const Object* owner, glm::vec2* field, glm::vec2 end, float duration);
    Tween To(const Object* owner, glm::vec3* field, glm::vec3 end, float duration);
    Tween To(const Object* owner, Color* field, Color end, float duration);

    // --- A Catmull-Rom move from where the entity is through `waypoints`, at an even speed.
    Tween Path(Entity* entity, std::span<const glm::vec3> waypoints, float duration,
               PathOptions options = {});

    // --- Shakes and punches move the local position (or scale) by an offset that returns to zero,
    // so they add to whatever else moves the entity. Shakes draw from Runtime::Rng("shake").
    // `vibrato` is oscillations per second; `randomness` (degrees, 0..180) turns each swing away from
    // the opposite of the last one.
    Tween ShakePosition(Entity* entity, float duration, glm::vec3 strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakePosition(Entity* entity, float duration, float strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    // Shakes the entity a camera component sits on; the camera is the target.
    Tween ShakeCamera(Component* camera, float duration, float strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
    // Swings by `punch` and back, `vibrato` times a second; `elasticity` 0..1 is how far each
    // swing goes past the rest value.
    Tween PunchPosition(Entity* entity, glm::vec3 punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    Tween PunchScale(Entity* entity, glm::vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);

    // --- Timelines and timers. A sequence whose callbacks touch an object should have it as target.
    Sequence NewSequence();
    // Calls `fn` after `seconds` (game time unless SetUnscaled).
    Tween DelayedCall(float seconds, std::function<void()> fn);

    // --- Killing. Reaches the running tweens whose target is `target`, also inside sequences
    // (where the sequence plays on without them). Returns how many were killed.
    int KillTweensOf(const Object* target, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;
    // Tweens running on their own (a sequence counts once).
    int ActiveCount() const;

    // Advances every running tween; the runtime calls it after the update pass.
    void Update(float scaledSeconds, float unscaledSeconds);
    void OnAfterUpdate() override;

private:
    friend class Tween;
    friend class Sequence;
    using Data = detail::TweenData;

    std::shared_ptr<Data> Acquire(detail::TweenKind kind);
    Tween Launch(const std::shared_ptr<Data>& data);
    Tween EntityValue(Entity* entity, detail::TweenProperty property, glm::vec4 end, std::uint8_t mask,
                      float duration);
    Tween FieldValue(const Object* owner, void* field, detail::TweenProperty property, glm::vec4 end,
                     float duration);
    Tween CustomValue(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                      glm::vec4 end, float duration);

    // Playback
    void Advance(Data& t, float seconds);
    void GotoPosition(Data& t, float position, bool callbacks);
    void GotoElapsed(Data& t, float elapsed, bool callbacks);
    bool Start(Data& t);
    void Apply(Data& t, int loop, float local, bool callbacks);
    void ApplyValue(Data& t, int loop, float local);
    void ApplyShake(Data& t, float fraction);
    void ApplyPunch(Data& t, float fraction);
    void ApplyPath(Data& t, float fraction);
    void SequenceForward(Data& t, float local, bool callbacks);
    void SequenceBackward(Data& t, float local);
    void SequenceWrap(Data& t, bool rewindValues);
    void LayOutSequence(Data& t);
    float Eased(const Data& t, float fraction) const;
    bool TargetsAlive(const Data& t) const;
    glm::vec4 Read(const Data& t) const;
    void Write(Data& t, glm::vec4 value);
    void AddOffset(Data& t, glm::vec4 offset);
    void BuildShake(Data& t);
    static bool Alive(const Data& t);
    static void LoseTarget(Data& t);
    bool EveryChildLost(const Data& t) const;

    // Sequences
    void AddToSequence(Data& sequence, const Tween& tween, float at);

    void KillData(Data& t, bool complete);
    int KillInSequence(Data& sequence, const Object* target, bool complete);
    void Recycle(Data& t);
    void Compact();

    Runtime& runtime_;
    std::vector<std::shared_ptr<Data>> pool_;
    std::vector<Data*> free_;
    std::vector<Data*> running_;  // top-level tweens, in creation order
    bool updating_ = false;
};

}  // namespace engine

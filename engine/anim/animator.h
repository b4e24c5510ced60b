// Animator: plays an AnimatorController on its entity: keeps the current state and its time, takes
// transitions on triggers, flags and clip ends, and applies the state's clip to the entity, its named
// descendants and the channels bound by the owner.
#pragma once

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    float speed = 1.0f;
    bool unscaledTime = false;  // animates while the game is paused (menus at time scale 0)

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller)
        : controller_(std::move(controller)) {}

    // Starts in the controller's default state with every parameter cleared.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    // Names no transition uses are ignored. A trigger stays set until a transition takes it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Jumps to a state at once, from its start.
    void Play(std::string_view state);
    // Back to the default state with every parameter cleared, its first frame applied.
    void Rebind();

    // Current state; empty without a controller.
    const std::string& CurrentState() const;
    bool IsInState(std::string_view name) const { return CurrentState() == name; }
    float StateTime() const { return time_; }
    // Time over the clip's length; 1 and more once a non-looping clip has played out.
    float NormalizedTime() const;

    // Feeds a named channel of the clips (a colour, an opacity) into the owner's field.
    void BindChannel(std::string name, std::function<void(const glm::vec4&)> setter);

    Event<const std::string&> OnStateEntered;
    // A non-looping state's clip has played to its end (raised once per entry).
    Event<const std::string&> OnStateFinished;

    // One step: transitions, time, the pose. The frame calls it with its (scaled or unscaled) time.
    void Step(float seconds);
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Enter(int state);
    int PickTransition() const;
    void ApplyPose();
    void ResolveChannels();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<char> params_;  // by parameter index: trigger set, or flag value
    int state_ = -1;
    float time_ = 0.0f;
    bool finishedRaised_ = false;
    bool created_ = false;

    // What the current state's tracks write to, found on entry.
    std::vector<Ref<Entity>> trackEntities_;
    std::vector<int> trackChannels_;
    struct Binding {
        std::string name;
        std::function<void(const glm::vec4&)> setter;
    };
    std::vector<Binding> bindings_;
};

}  // namespace engine

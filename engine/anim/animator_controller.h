// AnimatorController: a shared state machine definition: named states that each play a clip, and
// transitions between them taken on a trigger, on bool flags, or when a state's clip has played out.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddState("Idle", idle);
//   c->AddState("Hit", hit);
//   c->AddTransition(AnimatorController::kAnyState, "Hit").OnTrigger("Hit");
//   c->AddTransition("Hit", "Idle").AfterEnd();
#pragma once

#include "engine/anim/animation_clip.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimCondition {
    int param = -1;
    bool value = true;
};

struct AnimTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    int trigger = -1;                       // -1: none
    std::vector<AnimCondition> conditions;  // bool flags that must all hold
    bool afterEnd = false;
    float exitTime = 1.0f;  // with afterEnd: the part of the clip played first (1: all of it)
};

struct AnimState {
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;
};

enum class AnimParamKind { Trigger, Bool };

struct AnimParam {
    std::string name;
    AnimParamKind kind;
};

class AnimatorController;

// Adds conditions to the transition just made; a transition between unknown states takes none.
class TransitionBuilder {
public:
    TransitionBuilder& OnTrigger(std::string_view trigger);
    TransitionBuilder& When(std::string_view flag, bool value = true);
    TransitionBuilder& AfterEnd(float exitTime = 1.0f);

private:
    friend class AnimatorController;
    TransitionBuilder(AnimatorController* controller, std::size_t index)
        : controller_(controller), index_(index) {}
    AnimTransition* Get() const;

    AnimatorController* controller_;
    std::size_t index_;
};

class AnimatorController {
public:
    static constexpr std::string_view kAnyState = "*";

    // The first state added is where an animator starts, unless SetDefaultState says otherwise.
    int AddState(std::string name, AnimationClip clip = {}, float speed = 1.0f);
    void SetDefaultState(std::string_view name);
    // Checked in the order added; the first that holds is taken.
    TransitionBuilder AddTransition(std::string_view from, std::string_view to);

    // Transitions declare the parameters they use; a flag only read by the game is declared here.
    int AddParameter(std::string_view name, AnimParamKind kind);

    int FindState(std::string_view name) const;
    int FindParam(std::string_view name) const;
    int DefaultState() const { return defaultState_; }
    const std::vector<AnimState>& States() const { return states_; }
    const std::vector<AnimTransition>& Transitions() const { return transitions_; }
    const std::vector<AnimParam>& Params() const { return params_; }

private:
    friend class TransitionBuilder;

    std::vector<AnimState> states_;
    std::vector<AnimTransition> transitions_;
    std::vector<AnimParam> params_;
    int defaultState_ = 0;
};

}  // namespace engine

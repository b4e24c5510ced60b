/*
 * Holds the states, transitions and parameters that animators read, and turns names into indices
 * while the machine is built. States must be added before the transitions that name them.
 * AddTransition returns a builder that edits the stored transition and registers the parameters it
 * mentions. Mistakes in names are logged and otherwise ignored.
 */
#include "engine/anim/animator_controller.h"

#include "engine/core/log.h"

namespace engine {

namespace {
// Marks a builder that has no transition behind it.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
}

int AnimatorController::AddState(std::string name, AnimationClip clip, float speed) {
    if (FindState(name) >= 0) {
        Log::Warning("Animator: state {} is defined twice; the first is kept", name);
        return FindState(name);
    }
    // Fitting here gives the stored clip a length that covers its last key, which animators need
    // for loops and clip ends.
    clip.Fit();
    states_.push_back(AnimState{std::move(name), std::move(clip), speed});
    return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    if (index < 0) {
        Log::Warning("Animator: no state {} to start in", name);
        return;
    }
    defaultState_ = index;
}

TransitionBuilder AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    // -1 stands both for any state and for a name not found, so the check below compares the name
    // again to tell them apart.
    const int fromIndex = from == kAnyState ? -1 : FindState(from);
    const int toIndex = FindState(to);
    if ((fromIndex < 0 && from != kAnyState) || toIndex < 0) {
        Log::Warning("Animator: transition {} -> {} names an unknown state", from, to);
        return TransitionBuilder(this, kNone);
    }
    AnimTransition t;
    t.from = fromIndex;
    t.to = toIndex;
    transitions_.push_back(std::move(t));
    return TransitionBuilder(this, transitions_.size() - 1);
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParam(std::string_view name) const {
    for (std::size_t i = 0; i < params_.size(); ++i) {
        if (params_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Names are shared by all transitions, so a second use returns the same index. On a clash of kinds
// the first kind stays.
int AnimatorController::AddParameter(std::string_view name, AnimParamKind kind) {
    const int found = FindParam(name);
    if (found >= 0) {
        if (params_[static_cast<std::size_t>(found)].kind != kind) {
            Log::Warning("Animator: {} is used both as a trigger and as a flag", name);
        }
        return found;
    }
    params_.push_back(AnimParam{std::string(name), kind});
    return static_cast<int>(params_.size()) - 1;
}

// ---------------------------------------------------------------------------------------------- builder

AnimTransition* TransitionBuilder::Get() const {
    // The transition is looked up by index on each call, since a pointer would dangle once the
    // vector grows.
    if (index_ == kNone || index_ >= controller_->transitions_.size()) return nullptr;
    return &controller_->transitions_[index_];
}

TransitionBuilder& TransitionBuilder::OnTrigger(std::string_view trigger) {
    // A transition has room for one trigger, so a second call replaces the first, while repeated
    // When calls add up.
    if (auto* t = Get()) t->trigger = controller_->AddParameter(trigger, AnimParamKind::Trigger);
    return *this;
}

TransitionBuilder& TransitionBuilder::When(std::string_view flag, bool value) {
    if (auto* t = Get())
        t->conditions.push_back(AnimCondition{controller_->AddParameter(flag, AnimParamKind::Bool), value});
    return *this;
}

TransitionBuilder& TransitionBuilder::AfterEnd(float exitTime) {
    if (auto* t = Get()) {
        t->afterEnd = true;
        t->exitTime = exitTime;
    }
    return *this;
}

}  // namespace engine

/*
 * Runs a shared, read-only controller for one entity, keeping all changing data (parameters,
 * state, time, bindings) in the component. Each update goes through Step, which either takes one
 * transition or advances time, then writes the pose and reports a finished clip. Entering a state
 * resolves its tracks to entities and channel bindings in two lists parallel to the tracks, and
 * ApplyPose reads them by the same index.
 */
#include "engine/anim/animator.h"

#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// CurrentState returns a reference, so the answer for no state needs an object that outlives the
// call.
const std::string kNoState;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // With -1 as the state, Step and ApplyPose do nothing. This holds until Rebind enters a state,
    // which waits for OnCreate when the component is not created yet.
    state_ = -1;
    if (created_) Rebind();
}

void Animator::OnCreate() {
    created_ = true;
    Rebind();
}

void Animator::Rebind() {
    if (!controller_ || controller_->States().empty()) return;
    // Parameters are sized and cleared before Enter, because Enter raises OnStateEntered and a
    // handler may set one of them.
    params_.assign(controller_->Params().size(), 0);
    Enter(controller_->DefaultState());
    ApplyPose();
}

// ---------------------------------------------------------------------------------------------- parameters

void Animator::SetTrigger(std::string_view name) {
    if (!controller_) return;
    const int p = controller_->FindParam(name);
    if (p >= 0) params_[static_cast<std::size_t>(p)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (!controller_) return;
    const int p = controller_->FindParam(name);
    if (p >= 0) params_[static_cast<std::size_t>(p)] = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!controller_) return;
    const int p = controller_->FindParam(name);
    if (p >= 0) params_[static_cast<std::size_t>(p)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    if (!controller_) return false;
    const int p = controller_->FindParam(name);
    return p >= 0 && params_[static_cast<std::size_t>(p)] != 0;
}

// ---------------------------------------------------------------------------------------------- states

const std::string& Animator::CurrentState() const {
    if (!controller_ || state_ < 0) return kNoState;
    return controller_->States()[static_cast<std::size_t>(state_)].name;
}

// Time is not wrapped for loops: 5 s into a looping 2 s clip gives 2.5. A clip of zero length
// counts as played out, so a transition that waits for its end can go at once.
float Animator::NormalizedTime() const {
    if (!controller_ || state_ < 0) return 0.0f;
    const float length = controller_->States()[static_cast<std::size_t>(state_)].clip.length;
    return length > 0.0f ? time_ / length : 1.0f;
}

// Entering the current state again restarts it. Parameters are left as they are, and an unknown
// name changes nothing.
void Animator::Play(std::string_view name) {
    if (!controller_) return;
    const int s = controller_->FindState(name);
    if (s < 0) return;
    Enter(s);
    ApplyPose();
}

// state_ is set first because ResolveChannels reads it, and the event comes last so that handlers
// find the new state's targets ready.
void Animator::Enter(int state) {
    state_ = state;
    time_ = 0.0f;
    finishedRaised_ = false;
    const AnimState& s = controller_->States()[static_cast<std::size_t>(state)];
    // Targets are found on entry, so children made after the controller was set are reached.
    trackEntities_.clear();
    for (const AnimTrack& track : s.clip.tracks) {
        // A part that is not found still gets an entry, which keeps this list in step with the
        // tracks.
        trackEntities_.emplace_back(track.path.empty() ? &GetEntity() : GetEntity().FindChild(track.path));
    }
    ResolveChannels();
    OnStateEntered.Raise(s.name);
}

// Returns the index of the first transition that may be taken now, or -1. It changes nothing; Step
// clears the trigger of the one taken.
int Animator::PickTransition() const {
    const auto& transitions = controller_->Transitions();
    const float normalized = NormalizedTime();
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimTransition& t = transitions[i];
        if (t.from >= 0 && t.from != state_) continue;
        // A flag-only transition from any state would re-enter its own state every frame.
        if (t.from < 0 && t.to == state_ && t.trigger < 0) continue;
        if (t.trigger >= 0 && !params_[static_cast<std::size_t>(t.trigger)]) continue;
        // An exitTime of 0.75 on a 2 s clip lets the transition through from 1.5 s on.
        if (t.afterEnd && normalized < t.exitTime) continue;
        bool holds = true;
        for (const AnimCondition& c : t.conditions) {
            holds = holds && (params_[static_cast<std::size_t>(c.param)] != 0) == c.value;
        }
        if (!holds) continue;
        if (t.trigger < 0 && !t.afterEnd && t.conditions.empty()) continue;  // no condition at all
        return static_cast<int>(i);
    }
    return -1;
}

// Transitions are tested against the time reached by the previous step. With a 1 s clip and steps
// of 0.25 s, the fourth step raises OnStateFinished and the fifth takes the transition that waits
// for the end. A step that changes state adds no time, so the new clip shows its first frame.
void Animator::Step(float seconds) {
    if (!controller_ || state_ < 0) return;
    const int pick = PickTransition();
    if (pick >= 0) {
        const AnimTransition& t = controller_->Transitions()[static_cast<std::size_t>(pick)];
        // Cleared before Enter, so a handler of OnStateEntered can set the same trigger again
        // without losing it.
        if (t.trigger >= 0) params_[static_cast<std::size_t>(t.trigger)] = 0;
        Enter(t.to);
    } else {
        time_ +=
            std::max(0.0f, seconds) * speed * controller_->States()[static_cast<std::size_t>(state_)].speed;
    }
    ApplyPose();

    // The state is looked up again because event handlers and channel setters may have called Play
    // since the step began.
    const AnimState& s = controller_->States()[static_cast<std::size_t>(state_)];
    if (!s.clip.loop && !finishedRaised_ && time_ >= s.clip.length) {
        finishedRaised_ = true;
        OnStateFinished.Raise(s.name);
    }
}

void Animator::OnUpdate() {
    Runtime& rt = GetRuntime();
    Step(unscaledTime ? rt.UnscaledDeltaTime() : rt.DeltaTime());
}

void Animator::ApplyPose() {
    if (!controller_ || state_ < 0) return;
    const AnimState& s = controller_->States()[static_cast<std::size_t>(state_)];
    const float length = s.clip.length;
    float t = time_;
    // Only the sampling time wraps, so 5 s in a 2 s loop samples at 1 s while time_ keeps growing
    // for NormalizedTime.
    if (s.clip.loop && length > 0.0f) t = std::fmod(time_, length);
    for (std::size_t i = 0; i < s.clip.tracks.size() && i < trackEntities_.size(); ++i) {
        const AnimTrack& track = s.clip.tracks[i];
        if (track.keys.empty()) continue;
        const glm::vec4 v = track.Evaluate(t);
        if (track.property == AnimProperty::Channel) {
            const int b = trackChannels_[i];
            if (b >= 0 && bindings_[static_cast<std::size_t>(b)].setter)
                bindings_[static_cast<std::size_t>(b)].setter(v);
            continue;
        }
        Entity* e = trackEntities_[i].Get();
        if (!e) continue;  // a missing part is skipped
        switch (track.property) {
            case AnimProperty::LocalPosition:
                e->SetLocalPosition(glm::vec3(v));
                break;
            case AnimProperty::LocalScale:
                e->SetLocalScale(glm::vec3(v));
                break;
            case AnimProperty::LocalRotation:
                // The angle is the x component, which a key made from a single float fills.
                e->SetLocalRotation(v.x);
                break;
            case AnimProperty::Channel:
                break;
        }
    }
}

void Animator::BindChannel(std::string name, std::function<void(const glm::vec4&)> setter) {
    auto it =
        std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.name == name; });
    if (it != bindings_.end()) {
        // Replacing the setter in place keeps the binding's index, which trackChannels_ may
        // already hold.
        it->setter = std::move(setter);
    } else {
        bindings_.push_back(Binding{std::move(name), std::move(setter)});
    }
    // A channel bound in the middle of a state joins its tracks here; the setter first runs at the
    // next pose.
    if (controller_ && state_ >= 0) ResolveChannels();
}

// Stores one entry per track, with -1 for tracks that are not channels or have no binding yet, so
// indices match those of the clip's tracks.
void Animator::ResolveChannels() {
    trackChannels_.clear();
    for (const AnimTrack& track : controller_->States()[static_cast<std::size_t>(state_)].clip.tracks) {
        int channel = -1;
        if (track.property == AnimProperty::Channel) {
            for (std::size_t b = 0; b < bindings_.size(); ++b) {
                if (bindings_[b].name == track.channel) channel = static_cast<int>(b);
            }
        }
        trackChannels_.push_back(channel);
    }
}

}  // namespace engine

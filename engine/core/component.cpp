/*
 * Tracks a component's enabled state and passes its timing requests through the entity to the
 * runtime's scheduler. GetRuntime dereferences entity_, so those calls need a component that is
 * already attached.
 */
#include "engine/core/component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace engine {

Runtime& Component::GetRuntime() const {
    return entity_->GetRuntime();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled && entity_) entity_->GetRuntime().MarkStartPending();
    // Until the component is created and its entity active, only the flag changes;
    // Entity::DeliverEnable reads it on a later activation. Testing created_ first avoids touching
    // entity_ too early.
    if (!created_ || IsDestroying() || !entity_->ActiveInHierarchy()) return;
    if (enabled && !enableSent_) {
        // Set before the hook runs, so a hook that calls SetEnabled again sees the current state
        // and the pair stays balanced.
        enableSent_ = true;
        OnEnable();
    } else if (!enabled && enableSent_) {
        enableSent_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && entity_ && entity_->ActiveInHierarchy() && !IsDestroying();
}

void Component::Destroy() {
    GetRuntime().Destroy(this);
}

RoutineId Component::StartRoutine(Routine routine) {
    // A component being destroyed starts nothing new and gets id 0.
    if (IsDestroying()) return 0;
    return GetRuntime().Routines().Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    GetRuntime().Routines().Stop(id);
}
void Component::StopAllRoutines() {
    GetRuntime().Routines().StopAll(this);
}
bool Component::IsRoutineRunning(RoutineId id) const {
    return GetRuntime().Routines().IsRunning(id);
}

void Component::CallLater(std::string_view name, float seconds, DeferredFn fn) {
    if (IsDestroying()) return;
    GetRuntime().Routines().CallLater(this, name, seconds, std::move(fn));
}
void Component::CancelCall(std::string_view name) {
    GetRuntime().Routines().CancelCall(this, name);
}
void Component::CancelAllCalls() {
    GetRuntime().Routines().CancelAllCalls(this);
}
bool Component::IsCallPending(std::string_view name) const {
    return GetRuntime().Routines().IsCallPending(this, name);
}

}  // namespace engine

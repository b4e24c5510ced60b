/*
 * Switches toggles and their checkmarks and keeps the toggles of a group exclusive. Set changes
 * the state and then lets an active group correct it, while NotifyOn turns the other members off
 * through their own Set. A toggle and its group refer to each other, so SetGroup and
 * DetachInstance must keep the member list in step.
 */
#include "engine/ui/ui_toggle.h"

#include "engine/ui/ui_graphic.h"

#include <algorithm>

namespace engine {

void UiToggle::SetCheckmark(UiGraphic* graphic) {
    checkmark_ = graphic;
    ShowCheckmark();
}

void UiToggle::ShowCheckmark() {
    if (UiGraphic* g = checkmark_.Get()) g->SetEnabled(isOn_);
}

void UiToggle::SetGroup(UiToggleGroup* group) {
    if (UiToggleGroup* old = group_.Get()) std::erase(old->toggles_, this);
    group_ = group;
    if (!group) return;
    // The toggle must be listed before NotifyOn, so that AnyOn finds it and the others can go off.
    group->toggles_.push_back(this);
    // Joining a group that already has a toggle on: only one stays on.
    if (isOn_) group->NotifyOn(*this, false);
}

void UiToggle::Set(bool on, bool notify) {
    const bool was = isOn_;
    isOn_ = on;
    if (UiToggleGroup* g = group_.Get(); g && g->IsActiveAndEnabled()) {
        // A group that may not be all off keeps its last toggle on.
        if (isOn_ || (!g->AnyOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyOn(*this, notify);
        }
    }
    // A refused switch-off ends as it began, so it raises no event.
    if (was == isOn_) return;
    ShowCheckmark();
    if (notify) onValueChanged.Raise(isOn_);
}

void UiToggle::DetachInstance() {
    UiSelectable::DetachInstance();
    if (UiToggleGroup* g = group_.Get()) std::erase(g->toggles_, this);
}

bool UiToggleGroup::AnyOn() const {
    return FirstOn() != nullptr;
}

UiToggle* UiToggleGroup::FirstOn() const {
    for (UiToggle* t : toggles_) {
        if (t->IsOn()) return t;
    }
    return nullptr;
}

void UiToggleGroup::SetAllOff() {
    const bool allow = allowSwitchOff;
    // Without this the last toggle on would refuse to go off.
    allowSwitchOff = true;
    for (std::size_t i = 0; i < toggles_.size(); ++i) toggles_[i]->SetIsOn(false);
    allowSwitchOff = allow;
}

void UiToggleGroup::NotifyOn(UiToggle& on, bool notify) {
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        UiToggle* t = toggles_[i];
        // The nested Set finds the new toggle already on, so it neither restores this one nor
        // calls NotifyOn again.
        if (t != &on && t->isOn_) t->Set(false, notify);
    }
}

}  // namespace engine

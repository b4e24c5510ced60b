// UiToggle and UiToggleGroup: an on/off control whose checkmark shows while on; toggles in a group
// are exclusive, and with allowSwitchOff off one of them always stays on.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/ui_selectable.h"

#include <vector>

namespace engine {

class UiGraphic;
class UiToggleGroup;

class UiToggle : public UiSelectable {
public:
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    // Shows a stored state without running the listeners.
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    // What a tap does when the toggle can be used.
    void Toggle() {
        if (IsInteractable()) SetIsOn(!isOn_);
    }

    // Enabled while on, disabled while off.
    void SetCheckmark(UiGraphic* graphic);
    UiGraphic* Checkmark() const { return checkmark_.Get(); }

    void SetGroup(UiToggleGroup* group);
    UiToggleGroup* Group() const { return group_.Get(); }

    void OnPointerClick(const UiPointer&) override { Toggle(); }

protected:
    void DetachInstance() override;

private:
    friend class UiToggleGroup;
    void Set(bool on, bool notify);
    void ShowCheckmark();

    bool isOn_ = false;
    Ref<UiGraphic> checkmark_;
    Ref<UiToggleGroup> group_;
};

class UiToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyOn() const;
    UiToggle* FirstOn() const;
    void SetAllOff();
    const std::vector<UiToggle*>& Toggles() const { return toggles_; }

private:
    friend class UiToggle;
    void NotifyOn(UiToggle& on, bool notify);

    std::vector<UiToggle*> toggles_;  // each removes itself when it goes
};

}  // namespace engine

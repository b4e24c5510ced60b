// UiSelectable and UiButton: controls a touch can press. A selectable shows its state on a target
// graphic (normal, pressed, disabled tints and an optional pressed scale); a button raises onClick.
#pragma once

#include "engine/core/color.h"
#include "engine/core/event.h"
#include "engine/ui/ui_pointer.h"

namespace engine {

class UiGraphic;

class UiSelectable : public UiPointerHandler {
public:
    struct Tints {
        Color normal = Color::White();
        Color pressed = Color::Rgb(0xc8c8c8);
        Color disabled = Color::Rgb(0xc8c8c8, 0.5f);
    };

    bool interactable = true;
    Tints tints;
    bool tintTarget = true;
    // Scale of the target graphic's element while pressed; 1 leaves its scale alone.
    float pressedScale = 1.0f;

    // The graphic that shows the state: the one set, or else the first graphic on this element.
    void SetTargetGraphic(UiGraphic* graphic) { target_ = graphic; }
    UiGraphic* TargetGraphic() const;

    // Its own flag, and no group above turning interaction off.
    bool IsInteractable() const;
    bool IsPressed() const;

    // Applies the state's look; the UI system calls it every frame.
    void RefreshLook();

protected:
    void AttachInstance() override;
    void DetachInstance() override;

private:
    Ref<UiGraphic> target_;
    bool scaled_ = false;
};

class UiButton : public UiSelectable {
public:
    // Listeners may be replaced at any time: onClick.Clear(), then Subscribe.
    Event<> onClick;

    // What a tap does: raises onClick when the button can be used.
    void Click() {
        if (IsInteractable()) onClick.Raise();
    }
    void OnPointerClick(const UiPointer&) override { Click(); }
};

}  // namespace engine

/*
 * Derives a control's look from its state instead of from press events: RefreshLook polls
 * usability and press state, then writes a tint and a visual scale. Attaching and detaching add it
 * to and remove it from the UI system.
 */
#include "engine/ui/ui_selectable.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

UiGraphic* UiSelectable::TargetGraphic() const {
    if (UiGraphic* g = target_.Get()) return g;
    const UiRect* r = Rect();
    return r && !r->Graphics().empty() ? r->Graphics().front() : nullptr;
}

bool UiSelectable::IsInteractable() const {
    return interactable && UiEventSystem::InteractionAllowed(GetEntity());
}

bool UiSelectable::IsPressed() const {
    const UiSystem* ui = GetRuntime().Find<UiSystem>();
    return ui && ui->Events().IsPressed(GetEntity());
}

void UiSelectable::RefreshLook() {
    UiGraphic* g = TargetGraphic();
    if (!g) return;
    const bool usable = IsInteractable();
    const bool pressed = usable && IsPressed();
    if (tintTarget) g->tint = !usable ? tints.disabled : pressed ? tints.pressed : tints.normal;
    // scaled_ remembers a scale applied earlier, so it is undone even if pressedScale returns to 1
    // during a press. Otherwise a pressedScale of 1 leaves visualScale untouched.
    if (pressedScale != 1.0f || scaled_) {
        if (UiRect* r = g->Rect()) r->visualScale = pressed ? pressedScale : 1.0f;
        scaled_ = pressed;
    }
}

void UiSelectable::AttachInstance() {
    UiPointerHandler::AttachInstance();
    GetRuntime().Get<UiSystem>().AddSelectable(this);
}

void UiSelectable::DetachInstance() {
    UiPointerHandler::DetachInstance();
    if (auto* ui = GetRuntime().Find<UiSystem>()) ui->RemoveSelectable(this);
}

}  // namespace engine

/*
 * Finds the screen centre of an entity's rect and starts a scripted tap or drag there. Both
 * actions get their point from ScreenCenterOf and give up with a warning when it has none.
 */
#include "engine/ui/ui_touch.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/input/touch_script.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

std::optional<glm::vec2> ScreenCenterOf(const Entity& entity) {
    const UiRect* rect = entity.GetComponent<UiRect>();
    if (!rect || !entity.ActiveInHierarchy() || entity.IsDestroying()) return std::nullopt;
    // Placements the layout groups have not made yet would put the touch in the wrong place.
    if (auto* ui = entity.GetRuntime().Find<UiSystem>()) ui->RebuildLayouts();
    return rect->ScreenCenter();
}

bool TapUi(Runtime& runtime, const Entity& entity) {
    const auto at = ScreenCenterOf(entity);
    if (!at) {
        Log::Warning("TapUi: {} has no UI rect or is hidden", entity.Name());
        return false;
    }
    Tap(runtime, *at);
    return true;
}

bool DragUi(Runtime& runtime, const Entity& entity, glm::vec2 screenDelta, int frames) {
    const auto at = ScreenCenterOf(entity);
    if (!at) {
        Log::Warning("DragUi: {} has no UI rect or is hidden", entity.Name());
        return false;
    }
    // Both ends are fixed before the drag starts, so the path does not follow an element that
    // moves with the finger.
    Drag(runtime, *at, *at + screenDelta, frames);
    return true;
}

}  // namespace engine

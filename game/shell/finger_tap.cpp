#include "game/shell/finger_tap.h"

#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace game {

std::optional<glm::vec2> TapPointOf(engine::Runtime& runtime, ButtonView& button) {
    if (!button.interactable || !button.IsActiveAndEnabled()) return std::nullopt;
    engine::Entity& entity = button.GetEntity();
    const engine::UiRect* rect = entity.GetComponent<engine::UiRect>();
    engine::UiSystem* ui = runtime.Find<engine::UiSystem>();
    if (!rect || !ui || !engine::UiEventSystem::InteractionAllowed(entity)) return std::nullopt;
    ui->PrepareForInput();
    const engine::RectF r = rect->ScreenRect();
    const glm::vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // The finger lands on whatever is on top there: a button under a panel is not the one it would press.
    const engine::Entity* hit = ui->Events().Raycast(centre).entity;
    while (hit && hit != &entity) hit = hit->Parent();
    if (!hit) return std::nullopt;
    return centre;
}

}  // namespace game

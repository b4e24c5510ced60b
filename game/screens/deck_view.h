// The deck screens of the home screen: the deck panel (slots, collection, item popup and details), the
// weapon category panel, and the popup that announces an unlocked weapon or perk.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/progression/skill_node.h"
#include "game/screens/view_factory.h"

namespace game {
class HomeScreenPanels;
class WeaponUnlockDisplayer;
}  // namespace game

namespace game::screens {

// Each builds its panel under the canvas in `area` (hidden until the navigation shows it); the
// overlays it needs go above everything else on the canvas.
HomeScreenPanels* BuildDeckPanel(engine::Entity* canvas, Box area);
HomeScreenPanels* BuildWeaponCategoryPanel(engine::Entity* canvas, Box area);

// The unlock popup, hidden until shown.
WeaponUnlockDisplayer* BuildWeaponUnlockPopup(engine::Entity* canvas);
// Shows the home screen's unlock popup for a claimed skill node; false when the node unlocks no
// weapon or perk, or the screen has no popup.
bool ShowSkillUnlockPopup(engine::Runtime& runtime, const SkillNode& node);

}  // namespace game::screens

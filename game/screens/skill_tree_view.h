// The home screen's skill tree panel: the player's attack, armour and health at the top and the tree of
// skill nodes below, in a vertical scroll that starts at the root.
#pragma once

#include "engine/core/entity.h"
#include "game/progression/ui_skill_panel_manager.h"
#include "game/screens/view_factory.h"

namespace game::screens {

// Built under `canvas` in `area`, hidden; the navigation opens it.
UISkillPanelManager* BuildSkillTreePanel(engine::Entity* canvas, Box area);

}  // namespace game::screens

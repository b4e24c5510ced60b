// The home screen's stat upgrades: the UPGRADES panel (the player level with its experience bar, and
// the three stats with their level, bonus, price and buy button), the experience bar of the battle
// panel and the level-up panel.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/progression/exp_level_visualizer.h"
#include "game/progression/level_up_displayer.h"
#include "game/progression/upgrades_button.h"
#include "game/screens/view_factory.h"
#include "game/shell/home_screen_panels.h"

#include <vector>

namespace game {

// The UPGRADES panel: shown by the navigation, refreshed every time it opens.
class StatsPanel : public HomeScreenPanels {
public:
    std::vector<engine::Ref<UpgradesButton>> upgradeButtons;
    engine::Ref<ExpLevelVisualizer> experience;

    void RefreshPanel() override;
};

}  // namespace game

namespace game::screens {

// The panel in `area` of the home canvas, hidden until the navigation opens it.
StatsPanel* BuildStatsPanel(engine::Entity* canvas, Box area);
// The player level and its experience bar in `box` of `parent`.
ExpLevelVisualizer* AddExperienceBar(engine::Entity* parent, const std::string& name, Box box);
// The level-up panel: a modal over the home canvas, hidden until the home screen opens it.
LevelUpDisplayer* BuildLevelUpPanel(engine::Entity* canvas);

}  // namespace game::screens

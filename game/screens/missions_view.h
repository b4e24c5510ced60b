// The home screen's MISSIONS panel: the five daily missions, each with its text, progress bar, reward
// and claim button, and the countdown to the next set.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/retention/mission_container.h"
#include "game/screens/view_factory.h"
#include "game/shell/home_screen_panels.h"

#include <vector>

namespace game {

// Shown by the navigation; the rows follow the missions of the start, and the countdown runs every frame.
class MissionsPanel : public HomeScreenPanels {
public:
    std::vector<engine::Ref<MissionContainer>> containers;
    engine::Ref<TextView> nextMissionDate;  // "h:m:s" to the next set

    void OnStart() override;
    void OnUpdate() override;
    void RefreshPanel() override;

private:
    bool initialised_ = false;
    void InitContainers();
};

}  // namespace game

namespace game::screens {

// The panel in `area` of the home canvas, hidden until the navigation opens it.
MissionsPanel* BuildMissionsPanel(engine::Entity* canvas, Box area);

}  // namespace game::screens

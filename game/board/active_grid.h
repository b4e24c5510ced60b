// ActiveGrid: one board layout's cells and motor cells; ActiveGridHolder: the layouts by level, of
// which the battle shows the current level's and starts its cells.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/singleton.h"

#include <vector>

namespace game {

class GearHolder;
class GearConnectionManager;

class ActiveGrid : public engine::Component {
public:
    std::vector<engine::Ref<GearHolder>> gearHolders;
    std::vector<engine::Ref<GearHolder>> triggerGearHolders;

    // Rebuilds the motor cells from the cells that spawn a motor.
    void FindTriggerHolders();
    void AddTriggerHolder(GearHolder* holder);
};

class ActiveGridHolder : public Singleton<ActiveGridHolder> {
public:
    // Indexed by level index; a missing entry is no board for that level.
    std::vector<engine::Ref<ActiveGrid>> grids;

    ActiveGridHolder() = default;
    explicit ActiveGridHolder(std::vector<engine::Ref<ActiveGrid>> layouts) : grids(std::move(layouts)) {}

    // Shows the current level's layout, starts its cells and binds the drive train once.
    void OnCreate() override { StartBoard(); }
    void StartBoard();
    // None when the current level has no layout.
    ActiveGrid* GetCurrentGrid() const;
};

}  // namespace game

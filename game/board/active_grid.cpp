/*
 * Shows the selected level's board and brings it to life: StartBoard activates the matching
 * layout, initializes its cells, then has the connection manager bind the gears. GetCurrentGrid
 * uses the same level index, so both agree on which layout is current.
 */
#include "game/board/active_grid.h"

#include "engine/core/entity.h"
#include "game/board/gear_connection_manager.h"
#include "game/board/gear_holder.h"
#include "game/core/init.h"

#include <algorithm>

namespace game {

void ActiveGrid::FindTriggerHolders() {
    // A rebuild also drops cells added through AddTriggerHolder unless their spawnMotorGear is
    // set.
    triggerGearHolders.clear();
    for (const auto& r : gearHolders) {
        if (r && r->spawnMotorGear) triggerGearHolders.push_back(r);
    }
}

void ActiveGrid::AddTriggerHolder(GearHolder* holder) {
    if (!holder) return;
    // Adding a cell twice leaves one entry.
    const bool known = std::any_of(triggerGearHolders.begin(), triggerGearHolders.end(),
                                   [holder](const engine::Ref<GearHolder>& r) { return r.Get() == holder; });
    if (!known) triggerGearHolders.emplace_back(holder);
}

void ActiveGridHolder::StartBoard() {
    const int current = Init::CurrentLevelSelected();
    for (std::size_t i = 0; i < grids.size(); ++i) {
        if (ActiveGrid* grid = grids[i].Get()) grid->GetEntity().SetActive(static_cast<int>(i) == current);
    }
    ActiveGrid* shown = GetCurrentGrid();
    GearConnectionManager* manager = GearConnectionManager::Instance();
    if (shown) {
        // A copy: spawning motors may add motor cells while we walk.
        const std::vector<engine::Ref<GearHolder>> cells = shown->gearHolders;
        for (const auto& r : cells) {
            if (GearHolder* cell = r.Get()) cell->InitializeHolder(manager);
        }
    }
    // Binding waits until the loop has initialized all the cells, so gears spawned there are
    // included.
    if (manager) manager->BindAllGears();
}

ActiveGrid* ActiveGridHolder::GetCurrentGrid() const {
    const int current = Init::CurrentLevelSelected();
    // A level without a layout gives null here, as does an empty entry below.
    if (current < 0 || current >= static_cast<int>(grids.size())) return nullptr;
    return grids[static_cast<std::size_t>(current)].Get();
}

}  // namespace game

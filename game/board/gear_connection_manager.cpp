#include "game/board/gear_connection_manager.h"

#include "game/board/active_grid.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"

#include <algorithm>
#include <cmath>

namespace game {

GearConnectionManager::GearConnectionManager() {
    _bfsVisited.reserve(32);
    _bfsNumberLevels.reserve(8);
}

namespace {
std::vector<GearHolder*> Cells(const std::vector<engine::Ref<GearHolder>>& refs) {
    std::vector<GearHolder*> out;
    out.reserve(refs.size());
    for (const auto& r : refs) out.push_back(r.Get());
    return out;
}
const ActiveGrid* CurrentGrid() {
    const ActiveGridHolder* holder = ActiveGridHolder::Instance();
    return holder ? holder->GetCurrentGrid() : nullptr;
}
}  // namespace

std::vector<GearHolder*> GearConnectionManager::allHolders() const {
    const ActiveGrid* grid = CurrentGrid();
    return grid ? Cells(grid->gearHolders) : std::vector<GearHolder*>{};
}

std::vector<GearHolder*> GearConnectionManager::centerTriggerHolders() const {
    const ActiveGrid* grid = CurrentGrid();
    return grid ? Cells(grid->triggerGearHolders) : std::vector<GearHolder*>{};
}

float GearConnectionManager::NumberTerm(int L) {
    const float l = static_cast<float>(L);
    if (L < 5) return std::pow(l, 1.45f);
    if (L <= 8) {
        const float a = std::pow(l, 1.45f);
        const float b = std::pow(l, 1.2f);
        return a + (b - a) * 0.5f;
    }
    const float t = std::clamp((l - 8.0f) / 24.0f, 0.0f, 1.0f);
    return (0.95f - 0.1f * t) * std::pow(l, 1.15f - 0.1f * t);
}

void GearConnectionManager::BindAllGears() {
    ++rebindCount;
    for (GearHolder* cell : allHolders()) {
        Gear* gear = cell ? cell->attachedGear.Get() : nullptr;
        if (!gear) continue;
        gear->attachedGears.clear();
        gear->parentGears.clear();
        gear->SetConnected(false);
    }
    for (GearHolder* motorCell : centerTriggerHolders()) {
        if (!motorCell) continue;
        for (GearHolder* n : motorCell->Neighbors()) {
            Gear* root = n ? n->attachedGear.Get() : nullptr;
            if (!root) continue;
            auto [list, factor] = BFSAllConnectedGearHolders(n);
            root->attachedGears.clear();
            for (Gear* g : list) root->attachedGears.emplace_back(g);
            root->NetRotationFactor = factor;
            for (Gear* g : list) {
                // A number gear alone beside a motor turns nothing and so is not shown as driven.
                if (!(g->isNumbersGear() && list.size() == 1)) g->SetConnected(true);
                const bool listed =
                    std::any_of(g->parentGears.begin(), g->parentGears.end(),
                                [root](const engine::Ref<Gear>& r) { return r.Get() == root; });
                if (!listed) g->parentGears.emplace_back(root);
            }
        }
    }
    OnRebound.Raise();
}

std::pair<std::vector<Gear*>, float> GearConnectionManager::BFSAllConnectedGearHolders(GearHolder* start) {
    _bfsQueue.clear();
    _bfsVisited.clear();
    _bfsNumberLevels.clear();
    std::vector<Gear*> result;
    result.reserve(32);
    float sum = kBaseFactor;
    if (!start) return {result, sum};
    _bfsQueue.push_back(start);
    _bfsVisited.insert(start);
    while (!_bfsQueue.empty()) {
        GearHolder* cell = _bfsQueue.front();
        _bfsQueue.pop_front();
        Gear* gear = cell->attachedGear.Get();
        if (!gear) continue;
        result.push_back(gear);
        if (gear->isNumbersGear()) {
            sum += kNumberWeight * NumberTerm(gear->gearLevel);
            ++_bfsNumberLevels[gear->gearLevel];
        }
        for (GearHolder* n : cell->Neighbors()) {
            if (!n || !n->HasGear() || _bfsVisited.contains(n)) continue;
            _bfsVisited.insert(n);
            _bfsQueue.push_back(n);
        }
    }
    // Repeats of one value help less: each further copy damps the whole factor. The order of the
    // values does not matter (a product), so the map's order is fine.
    for (const auto& [value, count] : _bfsNumberLevels) {
        if (count >= 2) sum *= std::pow(kRepeatDamping, static_cast<float>(count - 1));
    }
    return {result, sum};
}

}  // namespace game

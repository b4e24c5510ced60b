/*
 * Works out which gears turn together and how strongly. BindAllGears first wipes the links of the
 * gears on the layout, then searches outward from each gear next to a motor cell and stores the
 * group and its factor on that root gear. OnRebound is raised last, when the links are complete.
 * The search works in member scratch lists, so one search must end before the next starts.
 */
#include "game/board/gear_connection_manager.h"

#include "game/board/active_grid.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr std::size_t kLargestBoard = 64;  // 8 x 8
}

GearConnectionManager::GearConnectionManager() {
    _bfsQueue.reserve(kLargestBoard);
    _bfsVisited.reserve(kLargestBoard);
    _bfsNumberLevels.reserve(8);
    _bindGroup.reserve(kLargestBoard);
}

namespace {
std::vector<GearHolder*> Cells(const std::vector<engine::Ref<GearHolder>>& refs) {
    std::vector<GearHolder*> out;
    out.reserve(refs.size());
    // An empty reference stays in the list as null, so callers must test each entry.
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

// The term follows one power curve below 5, the mean of two curves from 5 to 8, and above 8 a
// curve whose scale and exponent both ease down until L reaches 32. For example, 4 gives about
// 7.5, 8 about 16.3 and 16 about 20.3, so doubling 8 adds only about 4.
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
    // The layout's own lists are walked in place: copying them out would allocate on every change.
    const ActiveGrid* grid = CurrentGrid();
    if (grid) {
        for (const auto& r : grid->gearHolders) {
            GearHolder* cell = r.Get();
            Gear* gear = cell ? cell->attachedGear.Get() : nullptr;
            if (!gear) continue;
            // Links are cleared in a pass of their own; clearing them while groups are being built
            // would wipe parents that an earlier motor had just added.
            gear->attachedGears.clear();
            gear->parentGears.clear();
            gear->SetConnected(false);
        }
        for (const auto& r : grid->triggerGearHolders) {
            GearHolder* motorCell = r.Get();
            if (!motorCell) continue;
            for (GearHolder* n : motorCell->Neighbors()) {
                Gear* root = n ? n->attachedGear.Get() : nullptr;
                if (!root) continue;
                // The group includes the root itself. A root beside two motors is searched once
                // for each, which does no harm because its list is replaced, not extended.
                const float factor = BFSAllConnectedGearHolders(n, _bindGroup);
                root->attachedGears.clear();
                for (Gear* g : _bindGroup) root->attachedGears.emplace_back(g);
                root->NetRotationFactor = factor;
                for (Gear* g : _bindGroup) {
                    // A number gear alone beside a motor turns nothing and so is not shown as driven.
                    if (!(g->isNumbersGear() && _bindGroup.size() == 1)) g->SetConnected(true);
                    // A gear reached from two roots keeps both as parents, but the same root is
                    // added only once even when it touches several motors.
                    const bool listed =
                        std::any_of(g->parentGears.begin(), g->parentGears.end(),
                                    [root](const engine::Ref<Gear>& p) { return p.Get() == root; });
                    if (!listed) g->parentGears.emplace_back(root);
                }
            }
        }
    }
    OnRebound.Raise();
}

std::pair<std::vector<Gear*>, float> GearConnectionManager::BFSAllConnectedGearHolders(GearHolder* start) {
    std::vector<Gear*> result;
    result.reserve(32);
    const float factor = BFSAllConnectedGearHolders(start, result);
    return {std::move(result), factor};
}

float GearConnectionManager::BFSAllConnectedGearHolders(GearHolder* start, std::vector<Gear*>& group) {
    _bfsQueue.clear();
    _bfsHead = 0;
    _bfsVisited.clear();
    _bfsNumberLevels.clear();
    group.clear();
    float sum = kBaseFactor;
    // Without a start cell, or with one that holds no gear, the group stays empty and the factor
    // is the base 0.5.
    if (!start) return sum;
    _bfsQueue.push_back(start);
    _bfsVisited.push_back(start);
    while (_bfsHead < _bfsQueue.size()) {
        GearHolder* cell = _bfsQueue[_bfsHead++];
        Gear* gear = cell->attachedGear.Get();
        if (!gear) continue;
        group.push_back(gear);
        if (gear->isNumbersGear()) {
            sum += kNumberWeight * NumberTerm(gear->gearLevel);
            auto counted = std::find_if(_bfsNumberLevels.begin(), _bfsNumberLevels.end(),
                                        [gear](const auto& e) { return e.first == gear->gearLevel; });
            if (counted == _bfsNumberLevels.end()) {
                _bfsNumberLevels.emplace_back(gear->gearLevel, 1);
            } else {
                ++counted->second;
            }
        }
        for (GearHolder* n : cell->Neighbors()) {
            if (!n || !n->HasGear()) continue;
            if (std::find(_bfsVisited.begin(), _bfsVisited.end(), n) != _bfsVisited.end()) continue;
            // Marking a cell when it is queued, not when it is read, keeps two neighbours from
            // queuing it twice, which would count its number gear twice.
            _bfsVisited.push_back(n);
            _bfsQueue.push_back(n);
        }
    }
    // Repeats of one value help less: each further copy damps the whole factor. The order of the
    // values does not matter (a product).
    for (const auto& [value, count] : _bfsNumberLevels) {
        // Two gears of value 1 give 0.5 + 0.2 + 0.2 = 0.9, and one damping by 0.9 makes that 0.81.
        if (count >= 2) sum *= std::pow(kRepeatDamping, static_cast<float>(count - 1));
    }
    return sum;
}

}  // namespace game

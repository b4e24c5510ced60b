/*
 * Answers position and reachability questions over a row-major list of cells, and places a new
 * gear on the first free cell of the grid in play. An index splits into row and column by the
 * column count and is rebuilt as row * columns + column. The selection half keeps no cell list of
 * its own: its lookups read the current grid afresh through ActiveGridHolder, so with no grid they
 * find nothing.
 */
#include "game/board/grid_helpers.h"

#include "engine/core/entity.h"
#include "game/board/active_grid.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"

#include <deque>

namespace game {

// Out-of-range indexes give null instead of reading past the list, which may be shorter than rows
// * columns.
GearHolder* GearGridContainer::At(int index) const {
    if (index < 0 || index >= static_cast<int>(activeGearHolders.size())) return nullptr;
    return activeGearHolders[static_cast<std::size_t>(index)].Get();
}

// With 5 columns, index 7 is row 1, column 2. Zero columns would divide by zero, so everything
// then counts as row 0.
int GearGridContainer::GetRow(int index) const {
    return columns == 0 ? 0 : index / columns;
}

int GearGridContainer::GetColumn(int index) const {
    return columns == 0 ? index : index % columns;
}

// Searches the list from the front; a null or unlisted holder gives {-1, -1}, so callers must test
// the row before using it.
std::pair<int, int> GearGridContainer::GetGearHolderPosition(const GearHolder* holder) const {
    for (std::size_t i = 0; i < activeGearHolders.size(); ++i) {
        if (holder && activeGearHolders[i].Get() == holder) {
            const int index = static_cast<int>(i);
            return {GetRow(index), GetColumn(index)};
        }
    }
    return {-1, -1};
}

GearHolder* GearGridContainer::GetNeighbor(int neighborRow, int neighborCol) const {
    if (neighborRow < 0 || neighborRow >= rows || neighborCol < 0 || neighborCol >= columns) return nullptr;
    // With 8 rows, 5 columns and row 0 at the bottom, row 0, column 2 becomes list row 7 and index
    // 37.
    const int r = isRow0AtBottom ? rows - neighborRow - 1 : neighborRow;
    return At(neighborCol + columns * r);
}

std::vector<GearHolder*> GearGridContainer::GetNeighbors(const GearHolder* holder) const {
    std::vector<GearHolder*> out;
    if (!holder) return out;
    // Takes the holder's own links, not grid arithmetic, and drops empty sides, so a position in
    // the result does not tell the direction.
    for (GearHolder* n : holder->Neighbors()) {
        if (n) out.push_back(n);
    }
    return out;
}

// Breadth-first search from the gear's cell to row 0, column 0, stepping to the four sides and
// only onto cells that hold a gear.
bool GearGridContainer::IsIndirectlyConnectedToZeroZero(const Gear* gear) const {
    if (!gear) return false;
    const GearHolder* cell = gear->attachedHolder.Get();
    if (!cell) return false;
    const auto [row0, col0] = GetGearHolderPosition(cell);
    if (row0 < 0) return false;
    if (row0 == 0 && col0 == 0) return true;
    if (rows <= 0 || columns <= 0) return false;
    std::vector<bool> visited(static_cast<std::size_t>(rows * columns), false);
    auto mark = [&](int r, int c) -> bool {
        if (r < 0 || r >= rows || c < 0 || c >= columns) return false;
        const std::size_t k = static_cast<std::size_t>(r * columns + c);
        if (visited[k]) return false;
        visited[k] = true;
        return true;
    };
    std::deque<std::pair<int, int>> queue;
    mark(row0, col0);
    queue.emplace_back(row0, col0);
    constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    while (!queue.empty()) {
        const auto [r, c] = queue.front();
        queue.pop_front();
        if (r == 0 && c == 0) return true;
        for (const auto& step : kSteps) {
            const int nr = r + step[0];
            const int nc = c + step[1];
            if (nr < 0 || nr >= rows || nc < 0 || nc >= columns) continue;
            const std::size_t k = static_cast<std::size_t>(nr * columns + nc);
            if (visited[k]) continue;
            const GearHolder* next = At(nr * columns + nc);
            if (!next || !next->HasGear()) continue;
            // Marked when queued, not when taken out, so no cell is queued twice and the loop must
            // end.
            visited[k] = true;
            queue.emplace_back(nr, nc);
        }
    }
    return false;
}

std::vector<GearHolder*> SelectionGrid::allGearHolders() const {
    std::vector<GearHolder*> out;
    const ActiveGridHolder* holder = ActiveGridHolder::Instance();
    const ActiveGrid* grid = holder ? holder->GetCurrentGrid() : nullptr;
    if (!grid) return out;
    for (const auto& r : grid->gearHolders) out.push_back(r.Get());
    return out;
}

GearHolder* SelectionGrid::GetAvailableHolder() const {
    for (GearHolder* cell : allGearHolders()) {
        if (cell && !cell->HasGear()) return cell;
    }
    return nullptr;
}

void SelectionGrid::SpwanGear() {
    GearHolder* cell = GetAvailableHolder();
    // The cell is found before the template runs, so a full grid makes no gear that would have
    // nowhere to go.
    if (!cell || !gearTemplate) return;
    Gear* gear = gearTemplate();
    if (!gear) return;
    gear->GetEntity().SetPosition(cell->GetEntity().Position());
    cell->AttachGear(gear);
}

// The level must match too: a gear that is on the grid at another level gives false.
bool SelectionGrid::IfGearOnSelectionPanel(const Gear* a_gear, int a_gearLevel) const {
    if (!a_gear) return false;
    for (GearHolder* cell : allGearHolders()) {
        if (cell && cell->attachedGear.Get() == a_gear && a_gear->gearLevel == a_gearLevel) return true;
    }
    return false;
}

}  // namespace game

// Arbitrary bytes as an authored content file of any kind (or the settings): the one reader the game
// starts with must never crash, and whatever it accepts must hold the invariants the game relies on.
// The first byte picks the kind, so the seed corpus is the real files each behind the digit of its
// place in the content file list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "game/content/game_content.h"

namespace {

// What the board builder relies on in an accepted file: indices that stay inside their lists, cells on
// the grid, links mutual and between cells that touch, a motor on every layout, a layout for every level.
bool BoardsHoldTogether(const game::BoardLayoutsData& boards) {
    if (boards.layouts.empty() || boards.levelLayouts.empty()) return false;
    for (const int index : boards.levelLayouts) {
        if (index < 0 || index >= static_cast<int>(boards.layouts.size())) return false;
    }
    for (const auto& layout : boards.layouts) {
        const int count = static_cast<int>(layout.cells.size());
        bool motor = false;
        for (int j = 0; j < count; ++j) {
            const auto& c = layout.cells[static_cast<std::size_t>(j)];
            if (c.column < 0 || c.column >= layout.columns || c.row < 0 || c.row >= layout.rows) return false;
            motor = motor || c.spawnMotorGear;
            const int links[4] = {c.top, c.bottom, c.left, c.right};
            const int dc[4] = {0, 0, -1, 1};
            const int dr[4] = {-1, 1, 0, 0};
            for (int s = 0; s < 4; ++s) {
                if (links[s] < 0) continue;
                if (links[s] >= count) return false;
                const auto& o = layout.cells[static_cast<std::size_t>(links[s])];
                if (o.column != c.column + dc[s] || o.row != c.row + dr[s]) return false;
                const int back[4] = {o.bottom, o.top, o.right, o.left};
                if (back[s] != j) return false;
            }
            if (c.spawnMotorGear && c.spawnGearType != game::GearType::Trigger) return false;
        }
        if (!motor) return false;
        for (const auto& lock : layout.lockers) {
            if (lock.lockerIndex.empty() || lock.cells.empty()) return false;
            for (const int cell : lock.cells) {
                if (cell < 0 || cell >= count ||
                    layout.cells[static_cast<std::size_t>(cell)].spawnGearOnStart)
                    return false;
            }
        }
    }
    return true;
}

// What the skill tree's views and purchases rely on: one tree whose pre-order is the stored order.
bool SkillTreeHoldsTogether(const game::SkillTreeData& tree) {
    if (!tree.rootNode) return false;
    std::vector<const game::SkillNode*> nodes;
    std::vector<int> parents;
    game::SkillTreeData::Flatten(*tree.rootNode, nodes, parents);
    return parents == tree.serializedParents && nodes.size() == tree.serializedNodes.size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);  // every refused input logs a line
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    using game::ContentKind;
    const auto pick = static_cast<std::uint8_t>(data[0] - '0') % game::kContentFiles.size();
    const auto kind = game::kContentFiles[pick].kind;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    game::ContentRecords records;
    std::string field, why;
    if (!game::ReadContentText(kind, text, records, field, why)) {
        if (why.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    // Accepted catalogues are dense: the game indexes them by type.
    if (kind == ContentKind::Weapons) {
        if (records.weaponsDataAll.weapons.size() != game::kWeaponTypeNames.Count()) __builtin_trap();
        for (std::size_t i = 0; i < records.weaponsDataAll.weapons.size(); ++i) {
            const auto& w = records.weaponsDataAll.weapons[i];
            if (!w || static_cast<std::size_t>(w->weaponType) != i || w->GearSprites.empty())
                __builtin_trap();
        }
    }
    if (kind == ContentKind::Perks) {
        const auto& perks = records.perksDataAll.perks;
        if (perks.size() != game::kPerkTypeNames.Count()) __builtin_trap();
        for (std::size_t i = 0; i < perks.size(); ++i) {
            if (static_cast<std::size_t>(perks[i].perkType) != i || perks[i].Amount < 1) __builtin_trap();
        }
    }
    if (kind == ContentKind::Fighters) {
        for (std::size_t i = 0; i < records.fighters.enemyItems.size(); ++i) {
            if (static_cast<std::size_t>(records.fighters.enemyItems[i].characterType) != i) __builtin_trap();
        }
    }
    if (kind == ContentKind::Map &&
        (!records.map || records.map->mapArray.empty() || records.map->waveDatas.empty()))
        __builtin_trap();
    if (kind == ContentKind::Boards && !BoardsHoldTogether(records.boards)) __builtin_trap();
    if (kind == ContentKind::SkillTree && !SkillTreeHoldsTogether(records.skillTree)) __builtin_trap();
    // The references between files are checked against the defaults of the others; never a crash.
    std::string file;
    game::CheckContentReferences(records, file, field, why);
    return 0;
}

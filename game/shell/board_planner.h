// BoardPlanner: the built-in player's picture of the gear board: what each cell holds, how much charge
// a turn of every motor gives each gear, and the single drag (to a free cell or onto an equal gear)
// that makes the board fire hardest.
#pragma once

#include "game/board/gear_data.h"

#include <array>
#include <functional>
#include <vector>

namespace game {

class ActiveGrid;
class GearHolder;

struct PlanCell {
    enum class Kind { Empty, Motor, Gear, Closed };
    Kind kind = Kind::Empty;
    bool movable = false;
    GearType type = GearType::None;
    WeaponType weapon = WeaponType::Bullet;
    PerkType perk = PerkType::Health;
    int level = 1;  // a weapon's or perk's level, a number gear's value
    int amount = 1;
    float damage = 0.0f;
    float reload = 1.0f;  // RotationCountToFire
    float cooldown = 0.0f;
    std::array<int, 4> neighbours{-1, -1, -1, -1};  // top, bottom, left, right; -1 for none
};

class BoardPlanner {
public:
    struct Move {
        int from = -1;
        int to = -1;
        bool merge = false;
        float gain = 0.0f;
        bool Valid() const { return from >= 0 && to >= 0; }
    };

    std::vector<PlanCell> cells;
    // The board cell behind every planned cell, in the same order; empty for a hand-made plan.
    std::vector<GearHolder*> holders;

    // The current layout as the player sees it; an empty plan without one.
    static BoardPlanner FromGrid(const ActiveGrid* grid);

    // What the board delivers per turn of its motors: the damage of every weapon's shots, and a share
    // of a shot for every perk that fires (a perk heals, shields or pays, which keeps the guns going).
    float Score() const;
    // The drag that raises the score most; a merge is taken even when it only keeps the score, for
    // the cell it frees. No move (Valid() false) when nothing helps. `skip` rules out moves already
    // refused by the board.
    Move BestMove(const std::function<bool(int from, int to)>& skip = {}) const;
    // What a motor bought now adds on average: the shop puts it on a random free cell.
    float MotorGain() const;

    static bool CanMerge(const PlanCell& onto, const PlanCell& moved);
    BoardPlanner Applied(const Move& move) const;

private:
    // Charge per motor turn for every cell (0 for cells without a gear).
    std::vector<float> Charges() const;
};

}  // namespace game

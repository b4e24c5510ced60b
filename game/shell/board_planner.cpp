/*
 * Models the board as plain cells linked by neighbour indices and rates changes on copies, leaving
 * the real gears alone. FromGrid takes the snapshot, Charges spreads the motors' sweeps over
 * connected gears, and Score turns those charges into one number for the whole board. BestMove and
 * MotorGain change a copy, score it and compare the result with the present score. In a plan from
 * FromGrid, cells and holders share one index, which a move's from and to refer to. The snapshot
 * does not follow the board, so it must be taken again after a change.
 */
#include "game/shell/board_planner.h"

#include "game/board/active_grid.h"
#include "game/board/gear.h"
#include "game/board/gear_connection_manager.h"
#include "game/board/gear_holder.h"

#include <algorithm>
#include <deque>

namespace game {

namespace {
// A motor turns once in about two seconds: a gear cooling down longer than that misses turns.
constexpr float kSecondsPerTurn = 2.0f;
// A perk's firing counts as a share of one shot of a plain gun: worth having, never worth a gun.
constexpr float kPerkShotValue = 8.0f;
// A move must add this share of the score: a plain shuffle of equal worth is no move.
constexpr float kMinGainShare = 0.01f;

// Takes the lower of what the charge pays for and what the cooldown allows in one turn. Charge 6
// with reload 2 pays for 3 shots, but a cooldown of 1 second allows 2.0 / 1 = 2, so the result is
// 2. A charge or reload of zero or less gives 0, which also keeps the division valid, and a
// cooldown of zero sets no limit.
float FiresPerTurn(const PlanCell& c, float charge) {
    if (charge <= 0.0f || c.reload <= 0.0f) return 0.0f;
    const float byCharge = charge / c.reload;
    const float byCooldown = c.cooldown > 0.0f ? kSecondsPerTurn / c.cooldown : byCharge;
    return std::min(byCharge, byCooldown);
}
}  // namespace

// Collects the holders first, so that neighbour pointers can then be turned into indices. A
// neighbour that is null or not in this grid becomes -1, which Charges skips. A null grid gives an
// empty plan.
BoardPlanner BoardPlanner::FromGrid(const ActiveGrid* grid) {
    BoardPlanner plan;
    if (!grid) return plan;
    for (const auto& r : grid->gearHolders) {
        if (r) plan.holders.push_back(r.Get());
    }
    auto indexOf = [&](const GearHolder* h) {
        const auto it = std::find(plan.holders.begin(), plan.holders.end(), h);
        return it == plan.holders.end() ? -1 : static_cast<int>(it - plan.holders.begin());
    };
    for (GearHolder* h : plan.holders) {
        PlanCell c;
        // The order matters: a gear in an option holder or an unusable cell makes the cell Closed,
        // so it neither passes on charge nor takes part in moves.
        if (h->triggerIfApplicable) {
            c.kind = PlanCell::Kind::Motor;
        } else if (h->isOptionGearHolder || !h->IsUsable()) {
            c.kind = PlanCell::Kind::Closed;
        } else if (const Gear* g = h->attachedGear.Get()) {
            c.kind = PlanCell::Kind::Gear;
            c.movable = !h->HoldsFixedGear();
            c.type = g->gearType;
            c.weapon = g->weaponType;
            c.perk = g->perkType;
            c.level = g->gearLevel;
            c.amount =
                g->gearType == GearType::Weapon ? std::clamp(g->Amount, 1, 10) : std::max(g->Amount, 1);
            c.damage = static_cast<float>(g->Damage());
            c.reload = g->RotationCountToFire;
            c.cooldown = g->CoolDownTime;
        }
        const auto n = h->Neighbors();
        for (std::size_t i = 0; i < n.size(); ++i) c.neighbours[i] = indexOf(n[i]);
        plan.cells.push_back(c);
    }
    return plan;
}

// For each motor and each gear beside it, walks the connected gears breadth first and adds the
// group's sum to every member. A group that touches one motor with two of its gears is therefore
// charged twice.
std::vector<float> BoardPlanner::Charges() const {
    std::vector<float> charge(cells.size(), 0.0f);
    std::vector<char> seen(cells.size());
    std::vector<int> group;
    std::deque<int> queue;
    for (std::size_t m = 0; m < cells.size(); ++m) {
        if (cells[m].kind != PlanCell::Kind::Motor) continue;
        // Every gear beside a motor is a root: each sweep over it charges its whole group.
        for (int root : cells[m].neighbours) {
            if (root < 0 || cells[static_cast<std::size_t>(root)].kind != PlanCell::Kind::Gear) continue;
            // The marks are cleared for each root, since another root may lead into the same
            // group, which must then be charged again.
            std::fill(seen.begin(), seen.end(), 0);
            group.clear();
            queue.assign(1, root);
            seen[static_cast<std::size_t>(root)] = 1;
            float sum = GearConnectionManager::kBaseFactor;
            std::vector<std::pair<int, int>> values;
            while (!queue.empty()) {
                const int i = queue.front();
                queue.pop_front();
                const PlanCell& c = cells[static_cast<std::size_t>(i)];
                group.push_back(i);
                if (c.type == GearType::Number) {
                    sum += GearConnectionManager::kNumberWeight * GearConnectionManager::NumberTerm(c.level);
                    auto v = std::find_if(values.begin(), values.end(),
                                          [&](auto& e) { return e.first == c.level; });
                    if (v == values.end()) {
                        values.emplace_back(c.level, 1);
                    } else {
                        ++v->second;
                    }
                }
                for (int n : c.neighbours) {
                    if (n < 0 || seen[static_cast<std::size_t>(n)] ||
                        cells[static_cast<std::size_t>(n)].kind != PlanCell::Kind::Gear) {
                        continue;
                    }
                    seen[static_cast<std::size_t>(n)] = 1;
                    queue.push_back(n);
                }
            }
            // Each repeat of a number value damps the whole sum, not just that gear's share: three
            // gears of value 4 multiply it by kRepeatDamping twice.
            for (const auto& [value, count] : values) {
                for (int k = 1; k < count; ++k) sum *= GearConnectionManager::kRepeatDamping;
            }
            for (int i : group) charge[static_cast<std::size_t>(i)] += sum;
        }
    }
    return charge;
}

// Number gears add nothing directly; their worth shows in the charge of their group. A weapon with
// 2 fires, amount 3 and damage 5 adds 30, and a perk with 2 fires adds 16. Weapon damage below 1
// counts as 1.
float BoardPlanner::Score() const {
    const std::vector<float> charge = Charges();
    float score = 0.0f;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const PlanCell& c = cells[i];
        if (c.kind != PlanCell::Kind::Gear) continue;
        const float fires = FiresPerTurn(c, charge[i]);
        if (c.type == GearType::Weapon) {
            score += fires * static_cast<float>(c.amount) * std::max(c.damage, 1.0f);
        } else if (c.type == GearType::Perk) {
            score += fires * kPerkShotValue;
        }
    }
    return score;
}

// Weapons and perks must match in kind and level and stop merging at MAX_STAR_LEVEL; numbers need
// only equal values and have no upper limit here.
bool BoardPlanner::CanMerge(const PlanCell& onto, const PlanCell& moved) {
    if (onto.kind != PlanCell::Kind::Gear || moved.kind != PlanCell::Kind::Gear || onto.type != moved.type ||
        onto.level != moved.level) {
        return false;
    }
    switch (onto.type) {
        case GearType::Weapon:
            return onto.weapon == moved.weapon && onto.level < Gear::MAX_STAR_LEVEL;
        case GearType::Perk:
            return onto.perk == moved.perk && onto.level < Gear::MAX_STAR_LEVEL;
        case GearType::Number:
            return true;
        default:
            return false;
    }
}

// Expects two different, valid indices, as BestMove supplies; with equal ones the cell would end
// up cleared. The copy carries no holders, so it serves for scoring, while indices are looked up
// in the original plan.
BoardPlanner BoardPlanner::Applied(const Move& move) const {
    BoardPlanner next;
    next.cells = cells;
    PlanCell& from = next.cells[static_cast<std::size_t>(move.from)];
    PlanCell& to = next.cells[static_cast<std::size_t>(move.to)];
    if (move.merge) {
        // As the gear's own merge: a number doubles its value, any other gear goes up a level and
        // doubles its shots.
        if (to.type == GearType::Number) {
            to.level *= 2;
        } else {
            to.level = std::min(to.level + 1, Gear::MAX_STAR_LEVEL);
            // A weapon with amount 6 goes to 10, not 12, the same cap FromGrid applies. Damage,
            // reload and cooldown stay unchanged in the model.
            to.amount = to.type == GearType::Weapon ? std::min(to.amount * 2, 10) : to.amount * 2;
        }
    } else {
        // Neighbour links belong to the place on the board, not to the gear, so they are kept
        // while the rest of the cell is overwritten.
        const auto neighbours = to.neighbours;
        to = from;
        to.neighbours = neighbours;
    }
    const auto neighbours = from.neighbours;
    from = PlanCell{};
    from.neighbours = neighbours;
    return next;
}

BoardPlanner::Move BoardPlanner::BestMove(const std::function<bool(int, int)>& skip) const {
    const float now = Score();
    // At a score of 50 a plain move must gain at least 0.5, while a merge may lose up to 0.25. The
    // floor of 0.01 keeps a threshold on a board that scores 0.
    const float needed = std::max(now * kMinGainShare, 0.01f);
    Move best;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].kind != PlanCell::Kind::Gear || !cells[i].movable) continue;
        for (std::size_t j = 0; j < cells.size(); ++j) {
            if (i == j) continue;
            Move m{static_cast<int>(i), static_cast<int>(j), false, 0.0f};
            if (cells[j].kind == PlanCell::Kind::Gear) {
                if (!CanMerge(cells[j], cells[i])) continue;
                m.merge = true;
            } else if (cells[j].kind != PlanCell::Kind::Empty) {
                continue;
            }
            // Asked before the costly rescoring; an empty function skips nothing.
            if (skip && skip(m.from, m.to)) continue;
            m.gain = Applied(m).Score() - now;
            // A merge that keeps the board as strong frees a cell; a plain move must pay its way.
            if (m.gain < (m.merge ? -needed * 0.5f : needed)) continue;
            // The larger gain wins; on a tie a merge, then the earliest cells, so the choice is stable.
            const bool better = !best.Valid() || m.gain > best.gain + 1e-4f ||
                                (std::abs(m.gain - best.gain) <= 1e-4f && m.merge && !best.merge);
            if (better) best = m;
        }
    }
    return best;
}

// Averages the score change of a motor over the empty cells: changes of 0, 6 and 3 give 3. Without
// an empty cell the result is 0, which avoids a division by zero.
float BoardPlanner::MotorGain() const {
    const float now = Score();
    float total = 0.0f;
    int free = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].kind != PlanCell::Kind::Empty) continue;
        BoardPlanner next;
        next.cells = cells;
        next.cells[i].kind = PlanCell::Kind::Motor;
        total += next.Score() - now;
        ++free;
    }
    return free > 0 ? total / static_cast<float>(free) : 0.0f;
}

}  // namespace game

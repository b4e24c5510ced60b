// The built-in player's board judgement on small hand-made boards: what a turn of the motors delivers,
// which drag it makes, and when a bought motor is worth its coins.
#include "game/shell/board_planner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using Kind = PlanCell::Kind;

// A board from rows of cells: "M" motor, "." free, "#" closed, "N2" a number gear of value 2,
// "B" a Bullet-like gun (damage 26, reload 2, cooldown 0.15), "A" a second kind of gun, "H" a heal perk
// (reload 4); a trailing "*" makes a gear fixed. Cells are linked to the cells beside them.
BoardPlanner Board(const std::vector<std::vector<std::string>>& rows) {
    BoardPlanner plan;
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows[0].size());
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            std::string t = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            PlanCell cell;
            cell.movable = t.empty() || t.back() != '*';
            if (!cell.movable) t.pop_back();
            if (t == "M") {
                cell.kind = Kind::Motor;
            } else if (t == "#") {
                cell.kind = Kind::Closed;
            } else if (t != ".") {
                cell.kind = Kind::Gear;
                if (t[0] == 'N') {
                    cell.type = GearType::Number;
                    cell.level = std::stoi(t.substr(1));
                } else if (t == "H") {
                    cell.type = GearType::Perk;
                    cell.perk = PerkType::Health;
                    cell.reload = 4.0f;
                } else {
                    cell.type = GearType::Weapon;
                    cell.weapon = t == "B" ? WeaponType::Bullet : WeaponType::Arrow;
                    cell.damage = 26.0f;
                    cell.reload = 2.0f;
                    cell.cooldown = 0.15f;
                }
            }
            cell.neighbours = {r > 0 ? (r - 1) * w + c : -1, r + 1 < h ? (r + 1) * w + c : -1,
                               c > 0 ? r * w + c - 1 : -1, c + 1 < w ? r * w + c + 1 : -1};
            plan.cells.push_back(cell);
        }
    }
    return plan;
}

TEST(BoardPlanner, ATurnChargesEveryGearOfAGroupByItsNumberGears) {
    // A lone gun beside the motor: charge 0.5 a turn, a quarter of its reload of 2, one shot of 26.
    EXPECT_NEAR(Board({{"M", "B"}}).Score(), 0.25f * 26.0f, 1e-3f);
    // A "2" in its group: factor 0.5 + 0.2 x 2^1.45 = 1.0464, so 0.5232 shots a turn.
    EXPECT_NEAR(Board({{"M", "B", "N2"}}).Score(), 1.0464f / 2.0f * 26.0f, 1e-2f);
    // One group touching the motor on two sides has two roots, each swept once a turn: each of its
    // three guns is charged 2 x 0.5 = 1, half its reload.
    EXPECT_NEAR(Board({{"M", "B"}, {"B", "B"}}).Score(), 3.0f * 0.5f * 26.0f, 1e-3f);
    // Nothing turns a gear that touches no motor, however it is grouped.
    EXPECT_EQ(Board({{"M", ".", "B", "N4"}}).Score(), 0.0f);
}

TEST(BoardPlanner, PicksTheDragAPlayerWould) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> rows;
        int from, to;
        bool merge;
    };
    const Case cases[] = {
        {"a gun away from the motor comes beside it", {{"M", ".", "."}, {".", ".", "B"}}, 5, 1, false},
        {"a perk joins the gun's group", {{"M", "B*", "."}, {".", ".", "H"}}, 5, 2, false},
        {"the loose gun goes onto its fixed twin", {{"M", "B*", "."}, {".", ".", "B"}}, 5, 1, true},
        {"a number speeds up the gun's group", {{"M", "B*", "."}, {"N2", ".", "."}}, 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardPlanner::Move m = Board(c.rows).BestMove();
        ASSERT_TRUE(m.Valid());
        EXPECT_EQ(m.from, c.from);
        EXPECT_EQ(m.to, c.to);
        EXPECT_EQ(m.merge, c.merge);
        EXPECT_GT(m.gain, -1e-3f);
    }
}

TEST(BoardPlanner, LeavesAGoodBoardAndWhatItMayNotMoveAlone) {
    // Already driven as well as it can be: every drag would lose or keep the score.
    EXPECT_FALSE(Board({{"M", "B", "N2"}}).BestMove().Valid());
    // Fixed gears stay, whatever a drag would give.
    EXPECT_FALSE(Board({{"M", ".", "."}, {".", ".", "B*"}}).BestMove().Valid());
    // Gears of different kinds or levels never merge; a full gun (level 4) merges no more.
    PlanCell a, b;
    a.kind = b.kind = Kind::Gear;
    a.type = b.type = GearType::Weapon;
    a.weapon = WeaponType::Bullet;
    b.weapon = WeaponType::Arrow;
    EXPECT_FALSE(BoardPlanner::CanMerge(a, b));
    b.weapon = WeaponType::Bullet;
    EXPECT_TRUE(BoardPlanner::CanMerge(a, b));
    a.level = b.level = 4;
    EXPECT_FALSE(BoardPlanner::CanMerge(a, b));
    // A refused drag is not tried again: the next best one comes instead.
    const BoardPlanner plan = Board({{"M", ".", "."}, {".", ".", "B"}});
    const BoardPlanner::Move m = plan.BestMove([](int from, int to) { return from == 5 && to == 1; });
    ASSERT_TRUE(m.Valid());
    EXPECT_EQ(m.to, 3) << "the motor's other free side";
}

TEST(BoardPlanner, AMotorIsWorthBuyingWhenItWouldLandBesideTheGuns) {
    // Of the three free cells two touch the gun: the average landing adds charge.
    EXPECT_GT(Board({{"M", "B*", "."}, {"#", ".", "."}}).MotorGain(), 0.0f);
    // The only free cell touches nothing that fires.
    EXPECT_EQ(Board({{"M", "B*", "#", "."}}).MotorGain(), 0.0f);
    // No room: nothing to gain.
    EXPECT_EQ(Board({{"M", "B*"}}).MotorGain(), 0.0f);
}

}  // namespace
}  // namespace game

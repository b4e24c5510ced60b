// A gear's token on its way: the fall into the pipe, the path to the fighter, the hand-over to the
// fighter's gun only while the gear that released it stands on the board as that gear, the missing
// path, the six-second lifetime and the reset in the pool.
#include "engine/core/log.h"
#include "game/battle/guns_handler.h"
#include "tests/game/board/board_rig.h"
#include "tests/game/board/token_pipe.h"

namespace game {
namespace {

using testing::BoardTest;
using testing::EmptyGrid;

class TokenTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        StartBoard(EmptyGrid(3, 1));
        gm->playerCH->gunHandler = gm->playerCH->GetEntity().AddComponent<GunsHandler>();
    }
    // The intake 1.8 under the board's row, the path from it to the fighter at (0, 8).
    void LayPipe() {
        const float y = Cell(0, 0)->GetEntity().Position().y;
        intake = testing::WirePipe(*runtime, *gm, {0.0f, y - 1.9f}, {10.0f, 0.2f},
                                   {{0.0f, y - 1.9f}, {0.0f, 8.0f}});
    }
    // Every token the gear releases, with what became of it.
    struct Watch {
        std::vector<GearToken*> tokens;
        std::vector<int> fired;  // batch counts handed to the gun
        int arrived = 0;
    };
    void Follow(Gear* gear, Watch& w) {
        gear->OnTokenLaunched.Subscribe([&w](GearToken* t) {
            w.tokens.push_back(t);
            t->OnFired.Subscribe([&w](GearToken* f) { w.fired.push_back(f->batchCount); });
            t->OnArrived.Subscribe([&w](GearToken*) { ++w.arrived; });
        });
    }

    engine::Entity* intake = nullptr;
};

// The fall (about 35 frames) and the path (0.95 s, 57 frames) are over well within 110 frames.
constexpr int kTrip = 110;

TEST_F(TokenTest, AWeaponTokenHandsItsBatchToTheFightersGunOnlyForAGearStillOnTheBoard) {
    LayPipe();
    // Staying, sold and merged away: each fires, then the gear's fate is decided while its tokens fly.
    Gear* staying = Place(0, 0, GearType::Weapon);
    Gear* sold = Place(1, 0, GearType::Weapon);
    Gear* merged = Place(2, 0, GearType::Weapon);
    staying->Amount = 4;  // three tokens carrying 2, 1, 1
    Watch a, b, c;
    Follow(staying, a);
    Follow(sold, b);
    Follow(merged, c);
    for (Gear* g : {staying, sold, merged}) g->FireWeapon(1);
    Frames(20);
    Cell(1, 0)->DestroyGear();
    staying->UpgradeLevel(merged);  // the merged one is absorbed; the staying one grows
    Frames(kTrip);
    EXPECT_EQ(a.arrived, 3);
    EXPECT_EQ(a.fired, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(b.arrived, 1);
    EXPECT_TRUE(b.fired.empty()) << "a sold gear's token fires nothing";
    EXPECT_EQ(c.arrived, 1);
    EXPECT_TRUE(c.fired.empty()) << "a merged-away gear's token fires nothing";
}

TEST_F(TokenTest, ATokenOfAGearHandedOutAgainAsAnotherFiresNothing) {
    LayPipe();
    // The gear pool emptied first, so that the sold gear is the next one handed out.
    std::vector<Gear*> held;
    while (pools->GenericGearPool->IdleCount() > 0) {
        held.push_back(pools->GenericGearPool->Get(std::nullopt, std::nullopt, nullptr, false));
    }
    Gear* gear = Place(0, 0, GearType::Weapon);
    Watch w;
    Follow(gear, w);
    gear->FireWeapon(1);
    Cell(0, 0)->DestroyGear();
    Frames(30);  // its 0.4 s shrink: back in the pool
    ASSERT_TRUE(pools->GenericGearPool->Holds(gear));
    ASSERT_EQ(Place(0, 0, GearType::Weapon), gear) << "the same object, on the same cell, as a new gear";
    Frames(kTrip);
    EXPECT_EQ(w.arrived, 1);
    EXPECT_TRUE(w.fired.empty());
}

TEST_F(TokenTest, ATokenTouchingThePipeTwiceStartsItsPathOnce) {
    LayPipe();
    Gear* gear = Place(0, 0, GearType::Weapon);
    Watch w;
    Follow(gear, w);
    gear->FireWeapon(1);
    ASSERT_TRUE(RunUntil([&] { return w.tokens[0]->Launched; }, 60));
    const std::uint64_t launchedAt = runtime->GetTime().frameCount;
    Frames(30);
    // Half way along, it touches the intake again: the path goes on as it was.
    w.tokens[0]->OnTriggerEnter(*intake->GetComponent<engine::Collider>());
    ASSERT_TRUE(RunUntil([&] { return w.arrived > 0; }, 100));
    // 0.15 s + 0.8 s after the first touch: 57 frames (one either way for where in the frame it began).
    const auto took = static_cast<int>(runtime->GetTime().frameCount - launchedAt);
    EXPECT_NEAR(took, 57, 2);
    Frames(60);
    EXPECT_EQ(w.arrived, 1);
    EXPECT_EQ(w.fired.size(), 1u);
}

TEST_F(TokenTest, WithoutWaypointsATokenGoesBackUnfiredAndOneThatMissesThePipeAfterSixSeconds) {
    LayPipe();
    gm->pathPoints.resize(1);  // a path needs two points
    Gear* gear = Place(0, 0, GearType::Weapon);
    Watch w;
    Follow(gear, w);
    engine::LogCapture log;
    gear->FireWeapon(1);
    ASSERT_TRUE(RunUntil([&] { return pools->DynamicBulletPool->Holds(w.tokens[0]); }, 60));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Waypoints missing"));
    EXPECT_EQ(w.arrived, 0);
    EXPECT_TRUE(w.fired.empty());
    EXPECT_FALSE(w.tokens[0]->Launched);

    // No intake in its way: it falls for its six seconds, then goes back.
    intake->SetActive(false);
    Watch lost;
    Follow(gear, lost);
    gear->isCoolingDown = false;
    gear->FireWeapon(1);
    GearToken* token = lost.tokens.at(0);
    Frames(355);
    EXPECT_TRUE(token->GetEntity().ActiveSelf());
    EXPECT_FALSE(token->Launched);
    Frames(10);
    EXPECT_TRUE(pools->DynamicBulletPool->Holds(token));
    EXPECT_EQ(lost.arrived, 0);
    EXPECT_EQ(token->batchCount, 1) << "reset in the pool";
    EXPECT_FALSE(token->owner);
    ASSERT_TRUE(token->body);
    EXPECT_TRUE(token->body->Simulated());
}

}  // namespace
}  // namespace game

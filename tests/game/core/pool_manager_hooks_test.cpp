// The battle's pools call each kind's hand-out and return hooks, seen through stand-ins given to
// PoolManager as its object templates.
#include "game/core/pool_manager.h"
#include "tests/game/game_test_support.h"

#include <vector>

namespace game {
namespace {

using testing::GameTest;

struct Hooks {
    int handOuts = 0;
    int returns = 0;
};

struct FakeGear : Gear {
    Hooks hooks;
    void OnPooled() override { ++hooks.returns; }
};
struct FakeMotor : GearTrigger {
    Hooks hooks;
    // The override does nothing but count, so the motor's scale is not touched in these tests.
    void InitializeScale() override { ++hooks.handOuts; }
    void OnPooled() override { ++hooks.returns; }
};
struct FakeToken : DynamicBullet {
    Hooks hooks;
    void OnPooled() override { ++hooks.returns; }
};
struct FakeShot : BulletBaseClass {
    Hooks hooks;  // a hand-out clears the trail
    void ClearTrail() override { ++hooks.handOuts; }
    void OnPooled() override { ++hooks.returns; }
};

class PoolManagerHooks : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        // Starting from the defaults keeps a template for the kinds that are not replaced below.
        PoolManager::Templates t = PoolManager::DefaultTemplates();
        t.bowGear = [this] { return Make<FakeGear>(gears); };
        t.gearTrigger = [this] { return Make<FakeMotor>(motors); };
        t.dynamicBullet = [this] { return Make<FakeToken>(tokens); };
        t.Bullet = [this] { return Make<FakeShot>(shots); };
        // Filling happens inside this call, so the templates must be set before it and the vectors
        // are complete when SetUp ends.
        pools = runtime->CreateEntity("Pools")->AddComponent<PoolManager>(t);
    }
    template <class F>
    F* Make(std::vector<F*>& made) {
        // The vector keeps a plain pointer and owns nothing; the entity belongs to the runtime.
        made.push_back(runtime->CreateEntity("Fake")->AddComponent<F>());
        return made.back();
    }

    PoolManager* pools = nullptr;
    std::vector<FakeGear*> gears;
    std::vector<FakeMotor*> motors;
    std::vector<FakeToken*> tokens;
    std::vector<FakeShot*> shots;
};

TEST_F(PoolManagerHooks, FillingThePoolsCallsNoHook) {
    ASSERT_EQ(gears.size(), 5u);
    ASSERT_EQ(motors.size(), 2u);
    ASSERT_EQ(tokens.size(), 3u);
    ASSERT_EQ(shots.size(), 5u);
    for (auto* g : gears) EXPECT_EQ(g->hooks.returns, 0);
    // Both counters only go up, so a sum of 0 means that neither hook ran.
    for (auto* m : motors) EXPECT_EQ(m->hooks.handOuts + m->hooks.returns, 0);
    for (auto* s : shots) EXPECT_EQ(s->hooks.handOuts + s->hooks.returns, 0);
}

TEST_F(PoolManagerHooks, AMotorGrowsInWhenHandedOutAndResetsWhenReturned) {
    GearTrigger* motor = pools->GetGearTrigger({2, 3, 0});
    ASSERT_EQ(motor, motors[0]) << "first in, first out";
    EXPECT_EQ(motors[0]->hooks.handOuts, 1);
    EXPECT_EQ(motors[0]->hooks.returns, 0);
    pools->ReturnGearTrigger(motor);
    EXPECT_EQ(motors[0]->hooks.returns, 1);
    pools->ReturnGearTrigger(motor);
    EXPECT_EQ(motors[0]->hooks.returns, 1) << "a second return of an idle motor is ignored";
}

TEST_F(PoolManagerHooks, GearsAndTokensResetOnlyWhenReturned) {
    Gear* gear = pools->GenericGearPool->Get();
    DynamicBullet* token = pools->DynamicBulletPool->Get();
    // Still 0 after the hand-out: taking an object must not run its reset.
    EXPECT_EQ(gears[0]->hooks.returns, 0);
    EXPECT_EQ(tokens[0]->hooks.returns, 0);
    pools->GenericGearPool->Return(gear);
    pools->DynamicBulletPool->Return(token);
    EXPECT_EQ(gears[0]->hooks.returns, 1);
    EXPECT_EQ(tokens[0]->hooks.returns, 1);
}

TEST_F(PoolManagerHooks, AShotClearsItsTrailOnEveryHandOutAndResetsOnReturn) {
    for (int round = 1; round <= 6; ++round) {
        BulletBaseClass* shot =
            pools->GetWeaponBullet(WeaponType::Arrow, glm::vec3(0), std::nullopt, nullptr, true);
        ASSERT_NE(shot, nullptr);
        // The shot carries the handle of the pool it came from, which must be the general bullet
        // pool for an arrow.
        EXPECT_TRUE(shot->poolableref == pools->BulletPool->Handle());
        // Returning within the round puts the shot at the back of the queue, so round 2 takes
        // shots[1], round 5 takes shots[4] and round 6 comes back to shots[0].
        pools->ReturnWeaponBullet(WeaponType::Arrow, shot);
    }
    // Six rounds over a queue of five: the first shot went out twice, the others once.
    EXPECT_EQ(shots[0]->hooks.handOuts, 2);
    EXPECT_EQ(shots[0]->hooks.returns, 2);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i]->hooks.handOuts, 1) << i;
        EXPECT_EQ(shots[i]->hooks.returns, 1) << i;
    }
}

}  // namespace
}  // namespace game

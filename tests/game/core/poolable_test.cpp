// Pools: first in first out, placement, callbacks, timed returns, and the battle screen's pools.
#include "game/core/poolable.h"
#include "game/core/game_manager.h"
#include "game/core/list_ext.h"
#include "game/core/pool_manager.h"
#include "game/screens/screens.h"
#include "tests/game/battle_rig.h"

#include <map>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::BattleTest;
using testing::GameTest;

// Poolable is driven with small components that leave visible traces: Token logs its callbacks,
// while Flyer has a routine and a delayed call that may still be pending when it is returned.
// Objects go from idle queue to user and back, by hand or by timer, and the tests check order,
// placement and what happens when the pool or the object dies first. The last tests enter the real
// battle and check the pools that PoolManager builds there. Entities belong to the runtime, so
// they can outlive a pool.
struct Token : engine::Component {
    int id = 0;
};

class PoolTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
    }
    // The three functions passed on are the maker, the callback for each hand-out and the callback
    // for each accepted return. They capture the fixture, so a pool from here must not be used
    // after it.
    std::unique_ptr<Poolable<Token>> MakePool(int size) {
        return std::make_unique<Poolable<Token>>(
            size,
            [this] {
                auto* t = runtime->CreateEntity("Token")->AddComponent<Token>();
                // Ids start at 1 and go on across pools of the same test, so an id also tells how
                // many tokens were made before it.
                t->id = ++created;
                return t;
            },
            [this](Token* t) {
                // Logging the active state at this moment shows whether the callback ran before or
                // after activation.
                trace.push_back("init " + std::to_string(t->id) +
                                (t->GetEntity().ActiveSelf() ? " active" : " idle"));
            },
            [this](Token* t) { trace.push_back("deinit " + std::to_string(t->id)); });
    }
    int created = 0;
    std::vector<std::string> trace;
};

TEST_F(PoolTest, GrowsWhenEmptyAndHandsOutInReturnOrder) {
    auto pool = MakePool(2);
    EXPECT_EQ(created, 2);
    EXPECT_FALSE(runtime->FindEntity("Token")->ActiveSelf()) << "made idle";
    Token* a = pool->Get();
    Token* b = pool->Get();
    Token* c = pool->Get();
    EXPECT_EQ(created, 3);
    EXPECT_TRUE(c->GetEntity().ActiveSelf());
    // The return order b, c, a differs from the hand-out order a, b, c, so the hand-outs below can
    // only match if the queue follows the returns. A stack would give a first.
    pool->Return(b);
    pool->Return(c);
    pool->Return(a);
    pool->Return(a);  // a double return is harmless
    // A second entry for a would make this 4 and let one token go to two users at once.
    EXPECT_EQ(pool->IdleCount(), 3u);
    EXPECT_FALSE(a->GetEntity().ActiveSelf());
    EXPECT_EQ(pool->Get(), b);
    EXPECT_EQ(pool->Get(), c);
    EXPECT_EQ(pool->Get(), a);
    // Token 3 is the only one logged as active: the empty pool made it on demand, so it was never
    // put to idle before its first callback. On its second hand-out it reads idle like the others.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"init 1 idle", "init 2 idle", "init 3 active", "deinit 2", "deinit 3",
                                        "deinit 1", "init 2 idle", "init 3 idle", "init 1 idle"}))
        << "callbacks run before activation, and only for accepted returns";
}

TEST_F(PoolTest, PlacementParentingAndActivity) {
    auto pool = MakePool(1);
    engine::Entity* parent = runtime->CreateEntity("Parent");
    parent->SetPosition({10, 0, 0});

    // The parent sits at x = 10, so keeping world x = 3 needs a local x of -7. Taking the position
    // as local would put the token at x = 13.
    Token* t = pool->Get(glm::vec3(3, 4, 0), 90.0f, parent, false);
    EXPECT_EQ(t->GetEntity().Position(), glm::vec3(3, 4, 0)) << "world position kept under the parent";
    EXPECT_EQ(t->GetEntity().Parent(), parent);
    EXPECT_FALSE(t->GetEntity().ActiveSelf());
    // Moving the token while it is out gives the next hand-out a place that differs from both the
    // origin and the first placement.
    t->GetEntity().SetPosition({5, 6, 0});
    pool->Return(t);
    // Returning also detaches the token, so a parent destroyed later does not take an idle object
    // with it.
    EXPECT_EQ(t->GetEntity().Parent(), nullptr);

    t = pool->Get();
    EXPECT_EQ(t->GetEntity().Position(), glm::vec3(5, 6, 0)) << "neither given: stays where it was returned";
    pool->Return(t);
    t = pool->Get(std::nullopt, 45.0f);
    EXPECT_EQ(t->GetEntity().Position(), glm::vec3(0, 0, 0)) << "only a rotation: placed at the origin";
    EXPECT_FLOAT_EQ(t->GetEntity().Rotation(), 45.0f);
}

TEST_F(PoolTest, ATimedReturnTakesBackOnlyItsOwnHandOut) {
    auto pool = MakePool(1);
    // A number as third argument is the delay in seconds before the pool takes the object back;
    // the overload above takes a parent and an active flag instead.
    Token* t = pool->Get(std::nullopt, std::nullopt, 1.0f);
    ASSERT_TRUE(t->GetEntity().ActiveSelf());
    runtime->RunFrames(70);
    EXPECT_TRUE(pool->Holds(t)) << "returned after a second of game time";

    // Returned by hand, then handed to someone else: the old timer must not take it from them.
    Token* first = pool->Get(std::nullopt, std::nullopt, 1.0f);
    pool->Return(first);
    Token* second = pool->Get();
    // The pool holds one object, so both hand-outs are the same token. Without this the old timer
    // would have nothing to confuse.
    ASSERT_EQ(second, first);
    runtime->RunFrames(70);
    EXPECT_FALSE(pool->Holds(second));
    EXPECT_TRUE(second->GetEntity().ActiveSelf());

    // Returned by hand and still idle when the timer fires: nothing happens, not even the callback.
    pool->Return(second);
    Token* third = pool->Get(std::nullopt, std::nullopt, 0.5f);
    pool->Return(third);
    // Dropping the entries of the hand-outs and returns above leaves only what the timer itself
    // might add.
    trace.clear();
    runtime->RunFrames(40);
    EXPECT_TRUE(trace.empty());
    // A late return that was accepted would queue the token twice and give 2.
    EXPECT_EQ(pool->IdleCount(), 1u);
}

TEST_F(PoolTest, TimedReturnsOutlivingTheirPoolAreHarmless) {
    auto pool = MakePool(1);
    Token* t = pool->Get(std::nullopt, std::nullopt, 0.5f);
    // The pool goes while its timer is pending. The token stays active because nobody is left to
    // take it back.
    pool.reset();
    runtime->RunFrames(40);  // the sanitizers watch this
    EXPECT_TRUE(t->GetEntity().ActiveSelf());

    pool = MakePool(1);
    t = pool->Get(std::nullopt, std::nullopt, 0.5f);
    // The object dies while it is out, so the timer finds nothing to put back and the next Get has
    // to make a new one.
    t->GetEntity().Destroy();
    runtime->RunFrames(40);
    EXPECT_EQ(pool->IdleCount(), 0u);
    EXPECT_NE(pool->Get(), nullptr) << "a destroyed idle object is skipped; the pool grows";
}

// A shot in flight: a routine and a delayed call, both pending, and a way home of its own.
struct Flyer : engine::Component {
    int landed = 0;
    int exploded = 0;
    // Set on every hand-out by the fixture's callback. A handle, unlike a plain pointer, can tell
    // that its pool is gone.
    PoolHandle<Flyer> home;
    engine::Routine Fly() {
        co_await engine::Wait(0.5f);
        ++landed;
    }
    // Both are due after the same half second, so one stretch of frames tests the routine and the
    // delayed call together.
    void Launch() {
        StartRoutine(Fly());
        CallLater("Explode", 0.5f, [this] { ++exploded; });
    }
    void GoHome() { home.Return(this); }
};

class FlyerPoolTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        // The callback reads the `pool` member, which is still null while the pool is being built.
        // That works because filling runs no hand-out callback; the first one comes with the first
        // Get.
        pool = std::make_unique<Poolable<Flyer>>(
            1, [this] { return runtime->CreateEntity("Flyer")->AddComponent<Flyer>(); },
            [this](Flyer* f) { f->home = pool->Handle(); });
    }
    std::unique_ptr<Poolable<Flyer>> pool;
};

TEST_F(FlyerPoolTest, AReturnedObjectComesBackCleanAndNothingPendingEverRuns) {
    Flyer* f = pool->Get();
    f->Launch();
    // Ten frames are well short of the half second, so both are still pending at the return.
    runtime->RunFrames(10);
    pool->Return(f);
    EXPECT_FALSE(f->IsCallPending("Explode"));
    EXPECT_EQ(runtime->Routines().Count(f), 0u);
    ASSERT_EQ(pool->Get(), f);
    runtime->RunFrames(120);  // far past both
    EXPECT_EQ(f->landed, 0);
    EXPECT_EQ(f->exploded, 0);

    // The same object launched on this hand-out flies as it should.
    f->Launch();
    // Counts of exactly 1 also show that the first launch added nothing late.
    runtime->RunFrames(31);
    EXPECT_EQ(f->landed, 1);
    EXPECT_EQ(f->exploded, 1);
}

TEST_F(FlyerPoolTest, DisablingOneComponentKeepsItsRoutinesAndCalls) {
    Flyer* f = pool->Get();
    f->Launch();
    // This switches off the component but leaves its entity active; only deactivating the entity
    // drops pending work.
    f->SetEnabled(false);
    runtime->RunFrames(31);
    EXPECT_EQ(f->landed, 1);
    EXPECT_EQ(f->exploded, 1);
}

TEST_F(FlyerPoolTest, DeactivatingAParentClearsItsChildrenToo) {
    engine::Entity* rack = runtime->CreateEntity("Rack");
    Flyer* f = pool->Get(std::nullopt, std::nullopt, rack, true);
    f->Launch();
    rack->SetActive(false);
    // No frame runs between the two calls, so the work must be dropped at the moment of
    // deactivation, not on a later update.
    rack->SetActive(true);
    runtime->RunFrames(60);
    EXPECT_EQ(f->landed + f->exploded, 0) << "activating again resumes nothing";
}

TEST_F(FlyerPoolTest, AnObjectGoingHomeAfterItsPoolIsGoneDoesNothing) {
    Flyer* f = pool->Get();
    ASSERT_TRUE(f->home.Alive());
    f->GoHome();
    EXPECT_TRUE(pool->Holds(f));
    // Out again, so the flyer is in use and not idle when the pool dies.
    f = pool->Get();
    pool.reset();  // the battle screen's pools go with it
    EXPECT_FALSE(f->home.Alive());
    f->GoHome();  // would write into the freed pool (the sanitizers watch this)
    EXPECT_TRUE(f->GetEntity().ActiveSelf());
}

TEST_F(PoolTest, SteadyHandOutsReuseTheIdleList) {
    auto pool = MakePool(3);
    // Many more cycles than the pool holds: first in, first out all along.
    std::vector<Token*> order;
    // At most two of the three tokens are out at a time, so the pool never runs empty and must not
    // grow in any of the 200 rounds.
    for (int i = 0; i < 200; ++i) {
        Token* a = pool->Get();
        Token* b = pool->Get();
        order.push_back(a);
        pool->Return(a);
        pool->Return(b);
    }
    EXPECT_EQ(created, 3);
    EXPECT_EQ(pool->IdleCount(), 3u);
    // Idle 1 2 3; take 1 2, return 1 2: idle 3 1 2; take 3 1 ... the first taken cycles 1, 3, 2.
    EXPECT_EQ(order[0]->id, 1);
    EXPECT_EQ(order[1]->id, 3);
    EXPECT_EQ(order[2]->id, 2);
    // The third round takes 2 and 3 and leaves 1 2 3, the starting order, so the cycle repeats
    // every three rounds.
    EXPECT_EQ(order[3]->id, 1);
}

TEST(ListExt, SetReplacesTheContent) {
    std::vector<int> list{1, 2, 3};
    ListExt::Set(list, std::vector<int>{7});
    EXPECT_EQ(list, std::vector<int>{7});
    // Source and target are the same list here; clearing the target before copying would lose the
    // 7.
    ListExt::Set(list, list);
    EXPECT_EQ(list, std::vector<int>{7});
}

class PoolManagerTest : public BattleTest {};

TEST_F(PoolManagerTest, BuildsItsPoolsInOrderAndSize) {
    EnterBattle();
    std::vector<std::pair<std::string, int>> runs;
    for (const auto& e : runtime->Entities()) {
        static const std::map<std::string, int> pooled = {
            {"DeathParticle", 0}, {"FireEffect", 0},      {"ExplosionParticle", 0},
            {"Gear", 0},          {"GearTrigger", 0},     {"DynamicBullet", 0},
            {"Bullet", 0},        {"ParabolicBullet", 0}, {"ExplosiveBullet", 0},
            {"SpawnerHut", 0}};
        if (!pooled.contains(e->Name())) continue;
        // A new run starts whenever the name changes, so a pool filled in two separate stretches
        // would show up twice and fail the comparison. Five Gear entities followed by two
        // GearTrigger give {Gear, 5}, {GearTrigger, 2}.
        if (runs.empty() || runs.back().first != e->Name()) runs.push_back({e->Name(), 0});
        ++runs.back().second;
    }
    EXPECT_EQ(runs, (std::vector<std::pair<std::string, int>>{{"DeathParticle", 5},
                                                              {"FireEffect", 5},
                                                              {"ExplosionParticle", 5},
                                                              {"Gear", 5},
                                                              {"GearTrigger", 2},
                                                              {"DynamicBullet", 3},
                                                              {"Bullet", 5},
                                                              {"ParabolicBullet", 5},
                                                              {"ExplosiveBullet", 5},
                                                              {"SpawnerHut", 1}}));
}

TEST_F(PoolManagerTest, HandsOutShotsMotorsAndHuts) {
    EnterBattle();
    PoolManager* pools = PoolManager::Instance();
    ASSERT_NE(pools, nullptr);
    // Arc height and speed may vary per shot, so they are checked as ranges over many hand-outs.
    // Twenty shots from a pool of five also reuse objects, which would show a variation that piles
    // up on the last value.
    for (int i = 0; i < 20; ++i) {
        BulletBaseClass* shot =
            pools->GetWeaponBullet(WeaponType::Harpoon, glm::vec3(1, 1, 0), std::nullopt, nullptr, true);
        ASSERT_NE(shot, nullptr);
        EXPECT_GE(shot->arcHeight, 1.0f);
        EXPECT_LE(shot->arcHeight, 7.0f);
        EXPECT_GE(shot->bulletSpeed, 17.0f);
        EXPECT_LE(shot->bulletSpeed, 24.0f);
        EXPECT_EQ(shot->arcHeightVariation, 5.0f);
        EXPECT_FALSE(shot->isTrajectoryBullet) << "the harpoon flies straight";
        EXPECT_EQ(shot->Sprite, "bullet.Harpoon");
        EXPECT_TRUE(shot->poolableref == pools->BulletPool->Handle());
        // The type given here differs from the one the shot was taken with, so the loop also
        // covers a return under another weapon.
        pools->ReturnWeaponBullet(WeaponType::Rocket, shot);
    }
    GearTrigger* motor = pools->GetGearTrigger({2, 3, 0});
    EXPECT_EQ(motor->GetEntity().Parent(), gm->gearParent.Get());
    pools->ReturnGearTrigger(motor);
    EnemySpawnerHut* hut = pools->GetSpawnerHut({0, 5, 0});
    EXPECT_EQ(hut->GetEntity().Parent(), nullptr);
    EXPECT_TRUE(hut->GetEntity().ActiveSelf());
}

TEST_F(PoolManagerTest, TimedReturnsPendingWhenTheBattleScreenClosesAreHarmless) {
    EnterBattle();
    PoolManager* pools = PoolManager::Instance();
    pools->DeathParticlePool->Get(glm::vec3(0), std::nullopt, 10.0f);
    pools->ExplosionParticlePool->Get(glm::vec3(0), std::nullopt, 2.0f);
    gm->HomeScreen();
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    // The manager is gone with its screen, so `pools` must not be used from here on.
    EXPECT_EQ(PoolManager::Instance(), nullptr);
    runtime->RunFrames(700);  // past both timers, on the persistent runner
    EXPECT_EQ(runtime->FindEntity("DeathParticle"), nullptr);
}

}  // namespace
}  // namespace game

// A fire patch: its damage per physics step with the step's time, the same per game second at any
// speed, over its duration only, and never to its thrower.
#include "game/battle/fire_area.h"
#include "tests/game/battle/shot_rig.h"

namespace game {
namespace {

using testing::Dummy;
using testing::ShotTest;

TEST_F(ShotTest, AFirePatchBurnsTheSameEachGameSecondAtAnySpeedForItsDurationOnly) {
    for (float speed : {1.0f, 2.0f}) {
        runtime->SetTimeScale(speed);
        const float x = 10.0f * speed;
        Dummy* inside = Enemy({x, 0.6f});
        Dummy* outside = Enemy({x, 3.0f});
        engine::Entity* patch =
            pools->FireEffectPool->Get(glm::vec3(x, 0.0f, 0.0f), std::nullopt, nullptr, true);
        FireArea* fire = patch->GetComponent<FireArea>();
        ASSERT_NE(fire, nullptr);
        fire->Init(1.0f, 12.0f, 3.0f, shooter);
        EXPECT_TRUE(fire->areaCollider->IsTrigger());
        EXPECT_FLOAT_EQ(fire->areaCollider->Radius(), 1.0f);
        // 3 game seconds are 180 steps of 1/60 s whatever the speed (two steps a frame at 2):
        // 180 x 12 / 60 = 36.
        Frames(static_cast<int>(180.0f / speed));
        EXPECT_NEAR(inside->Total(), 36.0f, 1e-3f) << speed;
        EXPECT_EQ(inside->hits.size(), 180u) << "one hit a step";
        EXPECT_TRUE(outside->hits.empty());
        EXPECT_TRUE(pools->FireEffectPool->Holds(patch)) << "out after its three seconds";
        Frames(30);
        EXPECT_NEAR(inside->Total(), 36.0f, 1e-3f);
    }
}

TEST_F(ShotTest, AFirePatchNeverBurnsItsThrower) {
    // The thrower standing on the enemies' own layer, so that only the patch's own rule spares it.
    shooter->GetEntity().SetLayer(battle_layers::kEnemy);
    Dummy* enemy = Enemy({0.5f, 0.0f});
    engine::Entity* patch = pools->FireEffectPool->Get(glm::vec3(0.0f), std::nullopt, nullptr, true);
    patch->GetComponent<FireArea>()->Init(2.0f, 6.0f, 1.0f, shooter);
    Frames(30);
    EXPECT_TRUE(shooter->hits.empty());
    EXPECT_NEAR(enemy->Total(), 3.0f, 1e-3f) << "30 steps at 6 a second";
}

TEST_F(ShotTest, AFireAreaTakesTheCircleOfItsObjectOrMakesOne) {
    engine::Entity* bare = runtime->CreateEntity("Bare");
    FireArea* made = bare->AddComponent<FireArea>();
    ASSERT_TRUE(made->areaCollider);
    EXPECT_TRUE(made->areaCollider->IsTrigger());
    engine::Entity* dressed = runtime->CreateEntity("Dressed");
    auto* circle = dressed->AddComponent<engine::Collider>(engine::ColliderDef::Circle(0.7f));
    EXPECT_EQ(dressed->AddComponent<FireArea>()->areaCollider.Get(), circle);
    EXPECT_TRUE(circle->IsTrigger());
}

}  // namespace
}  // namespace game

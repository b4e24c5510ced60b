/*
 * Builds the battle's collision matrix by switching every pair with a battle layer off, then
 * switching the few wanted pairs back on.
 */
#include "game/battle/battle_layers.h"

#include "engine/physics/physics_world.h"

#include <array>
#include <utility>

namespace game::battle_layers {

void ApplyBattleLayerMatrix(engine::PhysicsWorld& physics) {
    constexpr std::array kBattle{kPlayer, kEnemy, kPlayerProjectile, kEnemyProjectile,
                                 kToken,  kPipe,  kPlayerSight,      kEnemySight};
    for (int a : kBattle) {
        // Runs over all kLayerCount layers, so board layers are cut off too; it must come before
        // the kMeet loop, whose pairs it would undo.
        for (int b = 0; b < engine::kLayerCount; ++b) physics.SetLayerCollision(a, b, false);
    }
    constexpr std::array<std::pair<int, int>, 6> kMeet{{
        {kPlayer, kEnemy},  // melee contact
        {kPlayerProjectile, kEnemy},
        {kEnemyProjectile, kPlayer},
        {kPlayerSight, kEnemy},
        {kEnemySight, kPlayer},
        {kToken, kPipe},
    }};
    for (auto [a, b] : kMeet) physics.SetLayerCollision(a, b, true);
}

}  // namespace game::battle_layers

// The physics layers of the battle and which of them meet: each side's bodies, shots and sight, the
// tokens and the pipe that collects them. The board's own layers (board_layers.h) meet none of these.
#pragma once

#include "engine/physics/physics_types.h"

namespace engine {
class PhysicsWorld;
}

namespace game::battle_layers {

inline constexpr int kPlayer = 8;             // the player's fighter's body
inline constexpr int kEnemy = 9;              // enemy bodies and spawner huts
inline constexpr int kPlayerProjectile = 10;  // the player's shots, explosions' fire areas
inline constexpr int kEnemyProjectile = 11;   // enemy shots
inline constexpr int kToken = 12;             // tokens on their way from a fired gear
inline constexpr int kPipe = 13;              // the pipe's intake that launches tokens along the path
inline constexpr int kPlayerSight = 14;       // the player's sight sensor
inline constexpr int kEnemySight = 15;        // enemy sight sensors

// The matrix above: every battle layer meets only what it must (fewer pairs, cheaper steps).
void ApplyBattleLayerMatrix(engine::PhysicsWorld& physics);

}  // namespace game::battle_layers

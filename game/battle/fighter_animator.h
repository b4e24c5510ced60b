// The fighters' animation state machine: the poses a painter reads (Idle, Walk, Attack, Hit, Death) and
// the triggers and flag the fighter's code sets.
#pragma once

#include "engine/anim/animator_controller.h"

#include <memory>
#include <string_view>

namespace game::fighter_anim {

// Triggers and the flag, named as the fighter's code sets them.
inline constexpr std::string_view kAttack = "Attack";
inline constexpr std::string_view kArrow = "Arrow";
inline constexpr std::string_view kThrow = "Throw";
inline constexpr std::string_view kFire = "Fire";
inline constexpr std::string_view kHit = "Hit";
inline constexpr std::string_view kDeath = "Death";
inline constexpr std::string_view kExit = "Exit";
inline constexpr std::string_view kWalk = "Walk";

// States, named as the painters read them.
inline constexpr std::string_view kIdleState = "Idle";
inline constexpr std::string_view kWalkState = "Walk";
inline constexpr std::string_view kAttackState = "Attack";
inline constexpr std::string_view kHitState = "Hit";
inline constexpr std::string_view kDeathState = "Death";

// Seconds each one-shot pose plays before the fighter falls back to standing.
inline constexpr float kAttackSeconds = 0.35f;
inline constexpr float kHitSeconds = 0.2f;
inline constexpr float kDeathSeconds = 0.5f;

// One shared controller for every fighter: it holds no per-fighter state.
std::shared_ptr<const engine::AnimatorController> FighterController();

}  // namespace game::fighter_anim

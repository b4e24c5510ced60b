/*
 * Builds the state graph that turns a fighter's triggers and walk flag into poses. Idle and Walk
 * loop and follow the flag, Attack and Hit play once and fall back to Idle, and Death holds until
 * the exit trigger. FighterController builds the graph once and hands out the same one afterwards.
 */
#include "game/battle/fighter_animator.h"

#include <string>

namespace game::fighter_anim {

namespace {

// The clip carries only a length and a loop flag; the length decides when an AfterEnd transition
// may fire.
engine::AnimationClip Pose(float seconds, bool loop) {
    engine::AnimationClip clip;
    clip.loop = loop;
    clip.length = seconds;
    return clip;
}

std::shared_ptr<const engine::AnimatorController> Build() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState(std::string(kIdleState), Pose(1.0f, true));
    c->AddState(std::string(kWalkState), Pose(0.6f, true));
    c->AddState(std::string(kAttackState), Pose(kAttackSeconds, false));
    c->AddState(std::string(kHitState), Pose(kHitSeconds, false));
    c->AddState(std::string(kDeathState), Pose(kDeathSeconds, false));
    c->AddParameter(kWalk, engine::AnimParamKind::Bool);

    // Death first: nothing interrupts a fall, and only a revive's "Exit" stands the fighter up.
    c->AddTransition(engine::AnimatorController::kAnyState, kDeathState).OnTrigger(kDeath);
    c->AddTransition(kDeathState, kIdleState).OnTrigger(kExit);
    // Four triggers lead to the one attack pose, so the pose does not tell which kind of attack
    // was made.
    for (std::string_view attack : {kAttack, kArrow, kThrow, kFire}) {
        // Death is left out of the sources, so a late attack cannot raise a fallen fighter. Attack
        // is among them, so a new blow can begin before the last pose ends.
        for (std::string_view from : {kIdleState, kWalkState, kAttackState, kHitState}) {
            c->AddTransition(from, kAttackState).OnTrigger(attack);
        }
    }
    // Death is left out here too, so a hit on a fallen fighter does not move it.
    for (std::string_view from : {kIdleState, kWalkState, kAttackState, kHitState}) {
        c->AddTransition(from, kHitState).OnTrigger(kHit);
    }
    // A fighter still walking also passes through Idle, and the flag then takes it on to Walk.
    c->AddTransition(kAttackState, kIdleState).AfterEnd();
    c->AddTransition(kHitState, kIdleState).AfterEnd();
    c->AddTransition(kIdleState, kWalkState).When(kWalk, true);
    c->AddTransition(kWalkState, kIdleState).When(kWalk, false);
    return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> FighterController() {
    // A function-local static is built on the first call, and C++ guarantees that this happens
    // once even with several threads.
    static const std::shared_ptr<const engine::AnimatorController> controller = Build();
    return controller;
}

}  // namespace game::fighter_anim

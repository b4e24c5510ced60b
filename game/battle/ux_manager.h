// UXmanager: the particle effects a fighter or a projectile carries (blood, fire, upgrade glow, status
// effects, trails, the freeze blast). Any of them may be missing; a missing one is skipped.
#pragma once

#include "engine/anim/particle_effect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class UXmanager : public engine::Component {
public:
    engine::Ref<engine::ParticleEffect> Blood, Fire, Upgrade, FreezeEffect, PoisonEffect, BurnEffect,
        RocketTrail, FreezeTrail, FreezeBlast;

    // Plays a present effect unless it is already playing.
    static void PlayIfIdle(const engine::Ref<engine::ParticleEffect>& effect) {
        if (engine::ParticleEffect* e = effect.Get(); e && !e->IsPlaying()) e->Play();
    }
    // Stops a present effect and clears its particles.
    static void StopAndClear(const engine::Ref<engine::ParticleEffect>& effect) {
        if (engine::ParticleEffect* e = effect.Get()) e->Stop(true);
    }
};

}  // namespace game

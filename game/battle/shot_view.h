// The views of the battle's moving things: ShotView puts a projectile's weapon picture on its painter,
// TokenView a token's on its capsule, BlastView plays an explosion or a fire patch's flames for as
// long as the effect object lives. The Dress* functions give pooled objects their painters.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Entity;
}

namespace game {

class BulletBaseClass;
class GearToken;
class FireArea;
class ProjectilePainter;
class TokenPainter;
class EffectPainter;

class ShotView : public engine::Component {
public:
    engine::Ref<BulletBaseClass> shot;
    engine::Ref<ProjectilePainter> painter;
    void OnLateUpdate() override;
};

class TokenView : public engine::Component {
public:
    engine::Ref<GearToken> token;
    engine::Ref<TokenPainter> painter;
    void OnLateUpdate() override;
};

class BlastView : public engine::Component {
public:
    engine::Ref<EffectPainter> painter;
    engine::Ref<FireArea> fire;  // none: an explosion, played once each time the object is taken out
    float explosionSize = 1.6f;  // world units
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool burning_ = false;
};

void DressShot(BulletBaseClass* shot);
void DressToken(GearToken* token);
void DressExplosion(engine::Entity* blast);
void DressFireArea(engine::Entity* patch);

}  // namespace game

#include "game/battle/bullets.h"

// Placeholder bodies: the projectiles' rules replace them.

namespace game {

std::array<engine::Collider*, BulletBaseClass::kExplosionBufferSize> BulletBaseClass::explosionBuffer{};

void BulletBaseClass::InitThis(IDamagable*, GunsHandler*, CharacterHandler*, float, float, bool, WeaponType,
                               float, float, BulletEffectType, bool) {}
void BulletBaseClass::OnKill() {}
void BulletBaseClass::OnPooled() {}
void BulletBaseClass::ApplyBulletEffect(IDamagable*) {}
void BulletBaseClass::ExplodeRocket() {}
IDamagable* BulletBaseClass::FindNextEnemy(IDamagable*) const {
    return nullptr;
}
void BulletBaseClass::Ricochet() {}
void BulletBaseClass::FreezeBurst() {}
void BulletBaseClass::LightningStrike() {}
void BulletBaseClass::ResetIgnoredCollisions() {}
void BulletBaseClass::ResetRicochetHits() {}
void BulletBaseClass::OnUpdate() {}
void BulletBaseClass::OnTriggerEnter(engine::Collider&) {}

void TrajectoryBullet2D::InitThis(IDamagable*, GunsHandler*, CharacterHandler*, float, float, bool,
                                  WeaponType, float, float, BulletEffectType, bool) {}
void TrajectoryBullet2D::OnKill() {}
void TrajectoryBullet2D::Launch(glm::vec2, IDamagable*, bool) {}
glm::vec2 TrajectoryBullet2D::PredictTarget(IDamagable*) const {
    return glm::vec2(0.0f);
}
void TrajectoryBullet2D::StartReturn() {}
void TrajectoryBullet2D::RotateToVelocity(glm::vec2) {}
void TrajectoryBullet2D::OnUpdate() {}
void TrajectoryBullet2D::OnTriggerEnter(engine::Collider&) {}
void TrajectoryBullet2D::OnCollisionEnter(engine::Collider&) {}

}  // namespace game

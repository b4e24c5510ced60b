#include "game/battle/guns_handler.h"

// Placeholder bodies: the gun's rules replace them.

namespace game {

void GunsHandler::PlayerFire(Gear*, int) {}
IDamagable* GunsHandler::SelectTarget(const Gear*) {
    return nullptr;
}
float GunsHandler::GetHealth(IDamagable*) {
    return 0.0f;
}
void GunsHandler::FireEnemy() {}
void GunsHandler::FireBulletAtSingleTarget(IDamagable*, glm::vec3, float, bool, const SpriteName*, WeaponType,
                                           float, float, BulletEffectType, bool) {}
bool GunsHandler::IsCriticalHitBullet() {
    return false;
}
float GunsHandler::GetCriticalDamage() const {
    return 0.0f;
}
glm::vec3 GunsHandler::PredictiveDirection(IDamagable*, glm::vec3, float) {
    return glm::vec3(0.0f);
}
void GunsHandler::Fire(Gear*) {}
IDamagable* GunsHandler::SelectPredictiveTarget(const Gear*, const std::unordered_map<IDamagable*, float>&) {
    return nullptr;
}
glm::vec3 GunsHandler::SpawnPosition() const {
    return GetEntity().Position();
}

}  // namespace game

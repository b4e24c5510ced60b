#include "game/battle/character_handler.h"

// Placeholder bodies: the fighters' rules replace them.

namespace game {

void CharacterHandler::TakeDamage(float, CharacterHandler*, bool, std::optional<WeaponType>) {}
void CharacterHandler::InitPoolObj(PoolHandle<CharacterHandler> pool) {
    poolableRef = std::move(pool);
}
void CharacterHandler::OnPooled() {}
void CharacterHandler::OnCreate() {}
void CharacterHandler::OnStart() {}
void CharacterHandler::OnUpdate() {}
void CharacterHandler::RefreshStats() {}
void CharacterHandler::InitCharacter(int) {}
void CharacterHandler::CheckTransitions() {}
void CharacterHandler::ExecuteState() {}
void CharacterHandler::HandleIdleState() {}
void CharacterHandler::HandleMoveState() {}
void CharacterHandler::HandleAttackState() {}
void CharacterHandler::HandleDeathState() {}
void CharacterHandler::AttackTarget() {}
std::string_view CharacterHandler::GetTriggerNameForShootableType() const {
    return "Fire";
}
void CharacterHandler::FlipCharacter() {}
void CharacterHandler::OpponentEnteredInSight(IDamagable*) {}
void CharacterHandler::OpponentRemovedFromSight(IDamagable*) {}
void CharacterHandler::CharacterDied() {
    if (!isAlive()) return;
    currentState = CharacterState::Dead;
    IsCharacterAlive = false;
    OnDied.Raise(this);
}
void CharacterHandler::Heal(float) {}
void CharacterHandler::UpgradeCharacter(CharacterHandler*) {}
void CharacterHandler::InstantDisableCharacter() {}
void CharacterHandler::RecoverPlayerHealth() {}
void CharacterHandler::IncreaseDamage(float) {}
void CharacterHandler::IncreaseFireRate(float) {}
void CharacterHandler::ApplyKnockback(glm::vec2, float) {}
IDamagable* CharacterHandler::closestEnemy() const {
    return nullptr;
}
void CharacterHandler::FreezeForSeconds(float) {}
void CharacterHandler::PoisonForSeconds(float, float) {}
void CharacterHandler::BurnForSeconds(float, float) {}
void CharacterHandler::AddArmor(int) {}
void CharacterHandler::DrainHealth(float) {}
void CharacterHandler::Revive() {
    GetEntity().SetActive(true);
    currentState = isPlayerTeam() ? CharacterState::Idle : CharacterState::Move;
    IsCharacterAlive = true;
}
void CharacterHandler::HealAndReset() {}
void CharacterHandler::AddMaxHealth(float) {}
void CharacterHandler::AddAttackDamage(float) {}
void CharacterHandler::MultiplySpeedPercent(float) {}
bool CharacterHandler::isSameType(const CharacterHandler&) const {
    return false;
}
void CharacterHandler::DespawnSilently() {}
void CharacterHandler::OnCollisionEnter(engine::Collider&) {}

void UnifiedCharacterHandler::InitCharacter(int) {}
void UnifiedCharacterHandler::UpgradeCharacter(CharacterHandler*) {}
bool UnifiedCharacterHandler::InitializeState(CharacterType) {
    return false;
}

void CharacterHandlerPool::InitPool() {
    poolInitialized = true;
}
UnifiedCharacterHandler* CharacterHandlerPool::GetOrInstantiateEnemy(CharacterType) {
    return nullptr;
}
void CharacterHandlerPool::ReturnEnemy(CharacterHandler*) {}

}  // namespace game

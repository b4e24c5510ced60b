/*
 * Works out a fighter's battle stats from its item's base values and then collects the bonuses
 * gained during the fight. InitialiseFromBase starts everything afresh: enemies are scaled by the
 * current wave and map, while the player gets the item's net values plus saved skills. The
 * percentage methods measure against the untouched base and mostly add to separate bonus fields,
 * so the order of pickups does not matter to those sums.
 */
#include "engine/host/profile_store.h"
#include "game/battle/catalogue_fighters.h"
#include "game/battle/wave_manager.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/core/profile_keys.h"

#include <algorithm>

namespace game {

namespace {

// The wave being fought, or none (no session, no waves yet).
const Wave* CurrentWave() {
    const GameManager* gm = GameManager::Instance();
    const WaveManager* waves = gm ? gm->waveManager.Get() : nullptr;
    return waves ? waves->GetCurrentWave() : nullptr;
}

// A skill with no saved value reads as 0 and so adds nothing.
float SkillValue(std::string_view key) {
    return static_cast<float>(engine::Prefs().GetInt(key, 0));
}

}  // namespace

BuffsAndParams::BuffsAndParams(const ItemData* data, int lvl) : itemData(data), level(lvl) {
    InitialiseFromBase();
}

const BuffsAndParams* BuffsAndParams::Base() const {
    return itemData ? &itemData->buffsAndParams : nullptr;
}

void BuffsAndParams::InitialiseFromBase() {
    const BuffsAndParams* base = Base();
    // Without an item nothing is reset, and the current values stay as they are.
    if (!base) return;
    // Kept aside because the reset below wipes both. This object must not be the item's own
    // buffsAndParams, or the reset would also wipe the base being read.
    const ItemData* data = itemData;
    const int lvl = level;
    // Every value not set below starts at 0: the player never walks by itself, an enemy wears no armour,
    // and the powerups' reductions and bonuses start afresh.
    *this = BuffsAndParams{};
    WalkSpeed = Health = TotalHealth = AttacksDamage = TimeBetweenAttacks = DetectionRadius = 0.0f;
    SightRadius = 0.0f;
    itemData = data;
    level = lvl;

    if (data->IsEnemy()) {
        const Wave* wave = CurrentWave();
        // Wave buffs are percentages, so 100 leaves the base value unchanged when no wave is
        // running.
        const float healthBuff = wave ? static_cast<float>(wave->HealthBuff) : 100.0f;
        const float attackBuff = wave ? static_cast<float>(wave->AttackBuff) : 100.0f;
        const float walkBuff = wave ? static_cast<float>(wave->WalkSpeedBuff) : 100.0f;
        const Init* init = Init::instance();
        const Buff map = init ? init->GetCurrentMapBuff() : Buff{};
        // Wave and map percentages multiply: a base of 200 with a wave at 150 and a map at 120
        // gives 200 * 1.5 * 1.2 = 360.
        TotalHealth = base->TotalHealth * healthBuff / 100.0f * map.Health / 100.0f;
        AttacksDamage = map.Attack / 100.0f * (base->AttacksDamage * attackBuff / 100.0f);
        WalkSpeed = base->WalkSpeed * walkBuff / 100.0f;
    } else {
        TotalHealth = data->GetNetHealth() + SkillValue(keys::SkillHealth);
        AttacksDamage = data->GetNetAttack();
        Armour = data->GetNetArmor() + SkillValue(keys::SkillArmor);
    }

    TimeBetweenAttacks = base->TimeBetweenAttacks;
    DetectionRadius = base->DetectionRadius;
    TurnsDefault = base->TurnsDefault;
    ProjectileCount = base->ProjectileCount;
    CriticalDamage = base->CriticalDamage;
    BulletImpactRadius = base->BulletImpactRadius;
    HealthStealPercent = base->HealthStealPercent;
    DoubleAttackChances = base->DoubleAttackChances;
    CriticalAttackChance = base->CriticalAttackChance;
    SightRadius = base->SightRadius;
    // Comes last because both branches above must have settled TotalHealth first.
    Health = TotalHealth;
}

void BuffsAndParams::Heal(float amount) {
    // The inner max keeps clamp's upper bound from falling below its lower one, which would be
    // undefined behaviour.
    Health = std::clamp(Health + amount, 0.0f, std::max(0.0f, TotalHealth));
}

void BuffsAndParams::IncreaseHealthPercent(float p) {
    if (const BuffsAndParams* base = Base()) Heal(p / 100.0f * base->Health);
}
void BuffsAndParams::IncreaseTotalHealthPercent(float p) {
    // Taken from the base, so repeats add up without compounding: 10 percent twice on a base of
    // 200 gives 40, not 42.
    if (const BuffsAndParams* base = Base()) TotalHealthFlatBonus += p / 100.0f * base->TotalHealth;
}
void BuffsAndParams::IncreaseAttackPercent(float p) {
    if (const BuffsAndParams* base = Base()) AttackFlatBonus += p / 100.0f * base->AttacksDamage;
}
void BuffsAndParams::IncreaseMoveSpeedPercent(float p) {
    if (const BuffsAndParams* base = Base()) MoveSpeedFlatBonus += p / 100.0f * base->WalkSpeed;
}
void BuffsAndParams::IncreaseFireRatePercent(float p) {
    FireRatePercentBonus += p;
}
void BuffsAndParams::AddFireRatePercent(float p) {
    FireRatePercentBonus += p;
}
void BuffsAndParams::AddAttackFlat(float v) {
    AttackFlatBonus += v;
}
void BuffsAndParams::AddTotalHealthFlat(float v) {
    TotalHealthFlatBonus += v;
}
void BuffsAndParams::AddMoveSpeedFlat(float v) {
    MoveSpeedFlatBonus += v;
}
void BuffsAndParams::AddDamageReductionPercent(float p) {
    DamageReductionPercent += p;
}
void BuffsAndParams::AddEnemyMissChancePercent(float p) {
    EnemyMissChancePercent += p;
}

}  // namespace game

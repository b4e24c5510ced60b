// The fighter records: one ItemData per fighter type (the player's and each enemy kind's) with its base
// stats, and the stored stat upgrades of a record.
#pragma once

#include "game/battle/catalogue.h"
#include "game/battle/character_types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace game {

struct ItemData;

// Authored only; no rule reads it.
struct UpgradeData {
    float WalkSpeedBuff = 1.0f;
    float TotalHealthBuff = 1.0f;
    float DamageBuff = 1.0f;
    float FirerateBuff = 1.0f;
    float ChancesBuff = 1.0f;
};

// The fighter stat record: authored base values in ItemData, a live copy on each fighter in battle.
struct BuffsAndParams {
    float WalkSpeed = 1.0f;
    float Health = 100.0f;
    float TotalHealth = 100.0f;
    float AttacksDamage = 10.0f;
    float TimeBetweenAttacks = 1.0f;
    float DetectionRadius = 1.0f;
    int TurnsDefault = 0;
    int ProjectileCount = 0;
    float CriticalDamage = 0.0f;
    float Armour = 0.0f;
    float BulletImpactRadius = 0.0f;
    float HealthStealPercent = 0.0f;
    float DoubleAttackChances = 0.0f;
    float CriticalAttackChance = 0.0f;
    float SightRadius = 5.0f;
    float DamageReductionPercent = 0.0f;
    float EnemyMissChancePercent = 0.0f;
    float AttackFlatBonus = 0.0f;
    float TotalHealthFlatBonus = 0.0f;
    float MoveSpeedFlatBonus = 0.0f;
    float FireRatePercentBonus = 0.0f;
    const ItemData* itemData = nullptr;
    int level = 0;
    std::vector<UpgradeData> upgradeData;

    BuffsAndParams() = default;
    // The live copy of `data` for a fighter of level `lvl` (InitialiseFromBase).
    BuffsAndParams(const ItemData* data, int lvl);

    // Rebuilds every value from the record's base: an enemy's with the current wave's and map's buffs,
    // the player's with its stat upgrades and skills. Nothing without a record.
    void InitialiseFromBase();
    // The authored base values (of itemData), or none.
    const BuffsAndParams* Base() const;

    void Heal(float amount);
    void IncreaseHealthPercent(float p);
    void IncreaseTotalHealthPercent(float p);
    void IncreaseAttackPercent(float p);
    void IncreaseMoveSpeedPercent(float p);
    void IncreaseFireRatePercent(float p);
    void AddFireRatePercent(float p);
    void AddAttackFlat(float v);
    void AddTotalHealthFlat(float v);
    void AddMoveSpeedFlat(float v);
    void AddDamageReductionPercent(float p);
    void AddEnemyMissChancePercent(float p);
    void RecalculateDerivedStats() {}
};

// The body-part pictures of one fighter look.
struct SkinData {
    SpriteName head, hand, body, behindHand, headArmor, bodyArmor, weaponBehind, weaponFront;
    float scale = 1.0f;
};

// The stored stat upgrades of one fighter record; upgradeIndex selects its keys.
struct UpgradableStatsParam {
    int upgradeIndex = 0;

    float HealthUpgrade() const;
    float AttackDamage() const;
    float ArmorUpgrade() const;
    int CurrentHealthLevel() const;
    int CurrentDamageLevel() const;
    int CurrentArmorLevel() const;
    // Level + 1; bonus = max(0, bonus + percent / 100 x base).
    void ApplyHealthUpgrade(float upgradePercent, float defaultHealth) const;
    void ApplyDamageUpgrade(float upgradePercent, float defaultDamage) const;
    void ApplyArmorUpgrade(float upgradePercent, float defaultArmor) const;
};

struct ItemData {
    enum class UpgradeType { Health = 0, Armor = 1, AttackDamage = 2 };

    CharacterType characterType = CharacterType::Melee;
    CombatType combatType = CombatType::Melee;
    WeaponType ShootableType = WeaponType::Bullet;
    // Named after its type, so the type is spelt in full inside the record.
    game::CharacterTeam CharacterTeam = game::CharacterTeam::EnemyTeam;
    std::uint32_t OpponentLayerMask = 0;
    std::optional<UpgradableStatsParam> upgradableStatsParam;
    BuffsAndParams buffsAndParams;
    std::vector<SkinData> SkinDatas;

    bool IsEnemy() const { return CharacterTeam == game::CharacterTeam::EnemyTeam; }
    float GetNetHealth() const;
    float GetNetAttack() const;
    float GetNetArmor() const;
    // None for a level outside SkinDatas.
    const SkinData* GetSkinData(int level) const;
    // One stat upgrade; nothing without stored upgrades.
    void UPgradeCharacter(UpgradeType type) const;
};
inline constexpr EnumNames<ItemData::UpgradeType, 3> kItemUpgradeTypeNames{
    {"Health", "Armor", "AttackDamage"}};

// Every fighter type's record: the player's fighter and one per enemy kind, in CharacterType order.
struct FighterCatalogue {
    ItemData player;
    std::vector<ItemData> enemyItems;  // entry i is CharacterType i

    // None for a type without a record.
    const ItemData* Get(CharacterType type) const;
};

}  // namespace game

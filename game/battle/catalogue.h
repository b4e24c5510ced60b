// The weapon and perk catalogue: authored records per type and the player's unlock and deck marks.
#pragma once

#include "game/battle/catalogue_types.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// Sprites are named: the procedural painter makes them at start, so records hold the names only.
using SpriteName = std::string;

struct WeaponData {
    std::vector<SpriteName> GearSprites;
    std::vector<SpriteName> BulletSprites;
    float damageAmount = 10.0f;
    float ReloadCount = 2.0f;
    float cooldownTime = 0.3f;
    int bulletSpeed = 10;
    int Price = 10;
    float ExtraStat = 0.0f;
    float Knockback = 0.0f;
    SpriteName upgradePartIcon;
    int upgradePartsBase = 5;
    int baseUpgradePrice = 100;
    int amount = 1;
    int MaxSpawnPerTurn = -1;
    bool interactable = false;
    bool isTrajectoryBullet = true;
    BulletEffectType bulletEffectType = BulletEffectType::None;
    bool rotateBullet = false;
    TargetType targetType = TargetType::CloseRange;
    WeaponType weaponType = WeaponType::Bullet;
    WeaponTier weaponTier = WeaponTier::Normal;
    float UpgradeStep = 0.2f;

    // Entry lvl - 1, clamped to the array; empty when there are no sprites.
    SpriteName GearSprite(int lvl) const { return SpriteAt(GearSprites, lvl); }
    SpriteName BulletSprite(int lvl) const { return SpriteAt(BulletSprites, lvl); }

    static SpriteName SpriteAt(const std::vector<SpriteName>& sprites, int lvl);
};

struct PerkData {
    PerkType perkType = PerkType::Health;
    SpriteName GearSprite;
    SpriteName icon;
    int Price = 0;
    int rarity = 0;
    float ReloadAmount = 0.0f;
    float CoolDownTime = 0.0f;
    int Amount = 1;
    int MaxSpawnPerTurn = -1;
    bool interactable = false;
    float duration = 0.0f;
    bool scaledBoost = false;
    SpriteName upgradePartIcon;
    int upgradePartsBase = 5;
    int baseUpgradePrice = 100;
    float UpgradeStep = 0.2f;
};

// Invariant: weapons[i], when present, has weaponType i (the loader places each record at its type).
struct WeaponsDataAll {
    std::vector<std::optional<WeaponData>> weapons;
    std::vector<WeaponType> defaultUnlocked;

    static bool IsWeaponUnlocked(WeaponType type);
    static void UnlockWeapon(WeaponType type);
    static void AddToDeck(WeaponType type);
    static void RemoveFromDeck(WeaponType type);
    static bool IsAddedToDeck(WeaponType type);

    // None for an empty slot or a type past the array.
    const WeaponData* GetWeaponData(WeaponType type) const;
    int CountUnlocked() const;
    // Unlocks every default weapon: once, for a new player.
    void InitializeFirst() const;
};

struct PerksDataAll {
    std::vector<PerkData> perks;
    std::vector<PerkType> defaultUnlocked;

    static bool IsPerkUnlocked(PerkType type);
    static void UnlockPerk(PerkType type);
    static void AddToDeck(PerkType type);
    static void RemoveFromDeck(PerkType type);
    static bool IsAddedToDeck(PerkType type);

    // The first record of the type; logs "PerkData of type {0} not found." when there is none.
    const PerkData* GetPerkData(PerkType type) const;
    void InitializeFirst() const;
};

}  // namespace game

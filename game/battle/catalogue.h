// The weapon and perk catalogue: authored records per type and the player's progress on each of them
// (upgrade level, multiplier, parts, unlock and deck marks), which lives in the profile store.
#pragma once

#include "game/battle/catalogue_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Sprites are named: the procedural painter makes them at start, so records hold the names only.
using SpriteName = std::string;

// Upgrade costs shared by weapons and perks. Both saturate at the 32-bit maximum.
int PartsRequiredToUpgrade(int level, int upgradePartsBase);
int RequiredUpgradePrice(int level, int baseUpgradePrice);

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

    int UpgradeLvl() const;
    void SetUpgradeLvl(int level) const;
    float GetDamageMultiplier() const;
    // One upgrade: takes partsRequiredToUpgrade() parts and the price of the current level from the
    // profile coins, raises the level and adds `amount` to the multiplier. When the parts or the coins
    // fall short nothing at all changes and the result is false.
    [[nodiscard]] bool UpgradeDamage(float amount) const;
    int partsRequiredToUpgrade() const;
    int CalculateRequiredUpgradePrice(int level) const;
    int GetCurrentParts() const;
    void AddParts(int value) const;
    void RemoveParts(int value) const;

    // Entry lvl - 1, clamped to the array; empty when there are no sprites.
    SpriteName GearSprite(int lvl) const { return SpriteAt(GearSprites, lvl); }
    SpriteName BulletSprite(int lvl) const { return SpriteAt(BulletSprites, lvl); }
    static SpriteName SpriteAt(const std::vector<SpriteName>& sprites, int lvl);

    // Authoring aid: the default stats of this record's type (see catalogue_defaults.cpp).
    void AutoFillValues();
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

    int UpgradeLvl() const;
    void SetUpgradeLvl(int level) const;
    float GetAmountMultiplier() const;
    // As WeaponData::UpgradeDamage, on the perk's keys.
    [[nodiscard]] bool UpgradeAmount(float add) const;
    int partsRequiredToUpgrade() const;
    int CalculateRequiredUpgradePrice(int level) const;
    int GetCurrentParts() const;
    void AddParts(int value) const;
    void RemoveParts(int value) const;
};

// Invariant: weapons[i], when present, has weaponType i (the loader refuses any other catalogue).
struct WeaponsDataAll {
    std::vector<std::optional<WeaponData>> weapons;
    std::vector<WeaponType> defaultUnlocked;

    // Types outside the enumeration are never unlocked nor in the deck, and are never written.
    static bool IsWeaponUnlocked(WeaponType type);
    static void UnlockWeapon(WeaponType type);
    // Only the exact enumeration names; false (and nothing written) for any other text.
    static bool UnlockWeapon(std::string_view weaponName);
    // False for a negative or too large index or an empty slot.
    bool UnlockWeapon(int index) const;
    int CountUnlocked() const;
    static void AddToDeck(WeaponType type);
    static void RemoveFromDeck(WeaponType type);
    static bool IsAddedToDeck(WeaponType type);
    static void ToggleDeckState(WeaponType type);
    static void ClearFromDeck(WeaponType type) { RemoveFromDeck(type); }
    static bool IsSameDeckState(WeaponType type, bool shouldBeInDeck) {
        return IsAddedToDeck(type) == shouldBeInDeck;
    }

    // None for an empty slot or a type past the array.
    const WeaponData* GetWeaponData(WeaponType type) const;
    void AutoFillAllWeaponData();
    // One slot per type, each record at its type's index; a later duplicate replaces an earlier one.
    void SortWeaponsByEnum();
    // Unlocks every default weapon: once, for a new player.
    void InitializeFirst() const;
};

struct PerksDataAll {
    std::vector<PerkData> perks;
    std::vector<PerkType> defaultUnlocked;

    static bool IsPerkUnlocked(PerkType type);
    static void UnlockPerk(PerkType type);
    static bool UnlockPerk(std::string_view perkName);
    bool UnlockPerk(int index) const;
    int CountUnlocked() const;
    static void AddToDeck(PerkType type);
    static void RemoveFromDeck(PerkType type);
    static bool IsAddedToDeck(PerkType type);

    // The first record of the type; logs "PerkData of type {0} not found." when there is none.
    const PerkData* GetPerkData(PerkType type) const;
    void InitializeFirst() const;
};

}  // namespace game

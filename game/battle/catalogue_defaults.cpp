// The authoring defaults of the weapon records: the starting point a designer fills a new weapon from.
// Nothing in the game flow calls them; the live values are those of data/weapons.json.
#include "game/battle/catalogue.h"

#include <array>

namespace game {

namespace {

struct Defaults {
    WeaponTier tier;
    float damage, reload, cooldown;
    int speed, price;
    float extra, knockback;
};

constexpr WeaponTier N = WeaponTier::Normal;
constexpr WeaponTier M = WeaponTier::Mid;
constexpr WeaponTier R = WeaponTier::Rare;

// By type, Bullet to Torpedo; every later type takes kOthers.
constexpr std::array<Defaults, 19> kByType{{
    {N, 26, 2, 0.15f, 23, 10, 0, 0},   // Bullet
    {N, 20, 2, 0.2f, 17, 10, 0, 0},    // Arrow
    {M, 46, 3, 1.0f, 11, 25, 0, 0},    // Boomerang
    {N, 18, 2, 0.2f, 28, 16, 0, 0},    // Darts
    {M, 52, 4, 1.2f, 9, 28, 0, 0},     // Harpoon
    {M, 34, 4, 2.0f, 11, 24, 3, 0},    // IceBall
    {M, 58, 3, 0.9f, 21, 26, 0, 0},    // Javeline
    {N, 19, 2, 0.35f, 14, 12, 0, 0},   // Knife
    {N, 24, 2, 0.25f, 20, 14, 0, 0},   // Kunai
    {M, 68, 4, 1.4f, 8, 27, 0, 0},     // Moltovo
    {N, 27, 2, 0.18f, 27, 18, 0, 0},   // NinjaStar
    {R, 110, 9, 4.0f, 9, 55, 10, 0},   // Rocket
    {M, 82, 4, 1.3f, 15, 32, 0, 0},    // SawBlade
    {M, 66, 3, 1.1f, 15, 30, 0, 0},    // Spear
    {R, 135, 7, 3.5f, 12, 48, 0, 0},   // SpikeBall
    {N, 16, 2, 0.3f, 8, 10, 0, 0},     // Stone
    {N, 32, 1, 0.0f, 0, 15, 0, 0},     // Melee
    {R, 160, 8, 4.0f, 10, 50, 12, 0},  // TNT
    {R, 200, 9, 5.0f, 14, 55, 15, 0},  // Torpedo
}};
constexpr Defaults kOthers{N, 10, 2, 0.3f, 10, 10, 0, 0};

}  // namespace

void WeaponData::AutoFillValues() {
    const auto index = static_cast<std::size_t>(weaponType);
    const Defaults& d = index < kByType.size() ? kByType[index] : kOthers;
    weaponTier = d.tier;
    cooldownTime = d.cooldown;
    damageAmount = d.damage;
    ReloadCount = d.reload;
    bulletSpeed = d.speed;
    Price = d.price;
    ExtraStat = d.extra;
    Knockback = d.knockback;
    if (weaponType == WeaponType::TNT || weaponType == WeaponType::Torpedo) {
        bulletEffectType = BulletEffectType::Burst;
    }
}

}  // namespace game

// The profile's key names, written once: every reader and writer of the stored profile uses these.
// They are the stored format, so a rename here loses every player's value under the old name.
#pragma once

#include <string_view>

namespace game::keys {

// Start-up, level position and the saved run.
inline constexpr std::string_view NewPlayer = "NewPlayer";
inline constexpr std::string_view CurrentLevelSelected = "currentLevelSelected";
inline constexpr std::string_view CurrentMapId = "currentMapId";
inline constexpr std::string_view LevelUnlocked = "LevelUnlocked";
inline constexpr std::string_view FailedOnce = "FailedOnce";
inline constexpr std::string_view GameSaved = "GameSaved";
inline constexpr std::string_view WasGameSaved = "WasGameSaved";
inline constexpr std::string_view GameSave = "GameSave";
inline constexpr std::string_view CurrentWaveIndex = "CurrentWaveIndex";
inline constexpr std::string_view PlayerHealth = "PlayerHealth";
inline constexpr std::string_view LevelFailedPref = "LevelFailedPref";
inline constexpr std::string_view OnBoardingShowed = "OnBoardingShowed";

// Balances.
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view Diamonds = "Diamonds";

// Experience.
inline constexpr std::string_view CurrentXP = "CurrentXP";
inline constexpr std::string_view PlayerLevel = "PlayerLevel";
// The last player level whose level-up award was paid: an award the program ended before paying is
// offered at the next start.
inline constexpr std::string_view LevelUpPaidLevel = "LevelUpPaidLevel";

// Locked board cells: the prefix is followed by the lock's lockerIndex; 1 = unlocked.
inline constexpr std::string_view GridLocker = "GridLocker_";

// Battle speed-up.
inline constexpr std::string_view SpeedUpToggle = "SpeedUpToggle";

// Per-item progress: the prefix is followed by the enumeration name of the weapon or perk type.
inline constexpr std::string_view WeaponUpgradeLvl = "WeaponUpgradeLvl_";
inline constexpr std::string_view WeaponDamageMul = "WeaponDamageMul_";
inline constexpr std::string_view WeaponParts = "WeaponParts_";
inline constexpr std::string_view WeaponUnlocked = "WeaponUnlocked_";
inline constexpr std::string_view WeaponDeck = "WeaponDeck_";
inline constexpr std::string_view PerkUpgradeLvl = "PerkUpgradeLvl_";
inline constexpr std::string_view PerkAmountMul = "PerkAmountMul_";
inline constexpr std::string_view PerkParts = "PerkParts_";
inline constexpr std::string_view PerkUnlocked = "PerkUnlocked_";
inline constexpr std::string_view PerkDeck = "PerkDeck_";

// Skill tree values the fighters read: integer points of health, attack (percent) and armour.
inline constexpr std::string_view SkillHealth = "PREFSHEALTH";
inline constexpr std::string_view SkillAttack = "PREFSATTACK";
inline constexpr std::string_view SkillArmor = "PREFSARMOR";

// Fighter stat upgrades: the prefix is followed by the stats record's upgradeIndex.
inline constexpr std::string_view HealthUpgrade = "HealthUpgrade_";
inline constexpr std::string_view DamageUpgrade = "DamageUpgrade_";
inline constexpr std::string_view ArmorUpgrade = "ArmorUpgrade_";
inline constexpr std::string_view HealthLevel = "HealthLevel_";
inline constexpr std::string_view DamageLevel = "DamageLevel_";
inline constexpr std::string_view ArmorLevel = "ArmorLevel_";

}  // namespace game::keys

// UpgradeProfile: a player's bought upgrades (player level, stat levels, weapon and perk levels) read
// from a small JSON file and written into a fresh profile, so that balance runs fight as that player.
#pragma once

#include "game/battle/catalogue.h"
#include "game/battle/catalogue_fighters.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

struct UpgradeProfile {
    // Every level counts from 1, as the home screen shows it; 1 is what a new player has.
    static constexpr int kMaxLevel = 100;

    int playerLevel = 1;
    int healthLevel = 1;
    int armorLevel = 1;
    int attackLevel = 1;
    std::vector<std::pair<WeaponType, int>> weapons;  // in the file's order
    std::vector<std::pair<PerkType, int>> perks;
};

// {"playerLevel": 5, "stats": {"health": 4, "armor": 2, "attack": 3}, "weapons": {"Bullet": 3},
//  "perks": {"Health": 2}}; every field may be left out. None, with `error` naming the field and why,
// for malformed JSON, an unknown field, weapon or perk name, or a level outside 1..kMaxLevel.
std::optional<UpgradeProfile> ParseUpgradeProfile(std::string_view text, std::string& error);
// As ParseUpgradeProfile, with the file's path leading the error.
std::optional<UpgradeProfile> LoadUpgradeProfile(const std::filesystem::path& file, std::string& error);

// False, with `error`, when a named weapon or perk has no record in the catalogue, or the profile raises
// stats the player's record does not keep.
bool CheckUpgradeProfile(const UpgradeProfile& profile, const ItemData& player, const WeaponsDataAll& weapons,
                         const PerksDataAll& perks, std::string& error);

// Writes the profile into the current store as a player who bought it would have it: each stat through
// the fighter record's own upgrade (UPgradeCharacter) until its level is reached; each weapon and perk
// unlocked with the level and multiplier the deck's upgrades leave (one UpgradeStep per level above 1).
// Levels already above the profile's are kept. A profile CheckUpgradeProfile refuses writes nothing.
bool ApplyUpgradeProfile(const UpgradeProfile& profile, const ItemData& player, const WeaponsDataAll& weapons,
                         const PerksDataAll& perks, std::string& error);

}  // namespace game

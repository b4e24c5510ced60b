/*
 * Reads a set of upgrade levels from JSON and brings the stored player progress up to them.
 * LoadUpgradeProfile reads the file and hands its text to ParseUpgradeProfile, which checks the
 * form; ApplyUpgradeProfile then has CheckUpgradeProfile compare the result with the catalogues
 * before it writes to the preferences. Levels are only raised, so progress already beyond the
 * profile stays. Failures return false or nothing, with the reason in `error`.
 */
#include "game/shell/upgrade_profile.h"
#include "game/core/profile_keys.h"
#include "game/progression/xp_manager.h"

#include "engine/host/profile_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace game {

namespace {

using Json = nlohmann::json;

bool ReadLevel(const Json& value, const std::string& field, int& out, std::string& error) {
    if (!value.is_number_integer()) {
        error = "field '" + field + "': not a whole number";
        return false;
    }
    // Read into 64 bits before the range test: 4294967297 cut to an int could become 1 and pass. A
    // value such as 3.0 never gets here, since the JSON library keeps it as a floating-point
    // number.
    const auto level = value.get<long long>();
    if (level < 1 || level > UpgradeProfile::kMaxLevel) {
        error = "field '" + field + "': level " + std::to_string(level) + " is outside 1.." +
                std::to_string(UpgradeProfile::kMaxLevel);
        return false;
    }
    out = static_cast<int>(level);
    return true;
}

bool CheckObject(const Json& value, const std::string& field, std::string& error) {
    if (value.is_object()) return true;
    error = "field '" + field + "': not an object";
    return false;
}

// Reads {"Name": level, ...} into `out` by the enumeration's names.
template <class E, std::size_t N>
bool ReadItemLevels(const Json& value, const std::string& field, const EnumNames<E, N>& names,
                    std::string_view kind, std::vector<std::pair<E, int>>& out, std::string& error) {
    if (!CheckObject(value, field, error)) return false;
    for (const auto& [name, level] : value.items()) {
        const std::optional<E> type = names.Parse(name);
        if (!type) {
            error = "field '" + field + "." + name + "': no " + std::string(kind) + " of that name";
            return false;
        }
        int parsed = 1;
        // Entries read before a bad one stay in `out`; the caller then drops the whole profile, so
        // a partial list is never used.
        if (!ReadLevel(level, field + "." + name, parsed, error)) return false;
        out.emplace_back(*type, parsed);
    }
    return true;
}

std::string Key(std::string_view prefix, std::string_view name) {
    return std::string(prefix) + std::string(name);
}

// The level and multiplier that level - 1 deck upgrades of `step` leave on a fresh item, added up in
// the same single precision as the upgrade itself so the battle sees the very same multiplier.
void WriteItemLevel(std::string_view levelPrefix, std::string_view mulPrefix, std::string_view name,
                    int level, float step) {
    auto& prefs = engine::Prefs();
    // A missing entry counts as level 1 with multiplier 1.0. From there to level 4 with a step of
    // 0.1 the loop adds three times and ends near 1.3; from a stored level 3 it adds once to the
    // stored multiplier. With the stored level at or above the wanted one, nothing is added or
    // written.
    const int stored = prefs.GetInt(Key(levelPrefix, name), 1);
    float multiplier = prefs.GetFloat(Key(mulPrefix, name), 1.0f);
    for (int l = stored; l < level; ++l) multiplier += step;
    if (level > stored) {
        prefs.SetInt(Key(levelPrefix, name), level);
        prefs.SetFloat(Key(mulPrefix, name), multiplier);
    }
}

}  // namespace

std::optional<UpgradeProfile> ParseUpgradeProfile(std::string_view text, std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!CheckObject(root, "(top)", error)) return std::nullopt;
    // Fields absent from the text keep the defaults of UpgradeProfile, so {} is a valid profile.
    UpgradeProfile profile;
    for (const auto& [field, value] : root.items()) {
        if (field == "playerLevel") {
            if (!ReadLevel(value, field, profile.playerLevel, error)) return std::nullopt;
        } else if (field == "stats") {
            if (!CheckObject(value, field, error)) return std::nullopt;
            for (const auto& [stat, level] : value.items()) {
                int* target = stat == "health"   ? &profile.healthLevel
                              : stat == "armor"  ? &profile.armorLevel
                              : stat == "attack" ? &profile.attackLevel
                                                 : nullptr;
                if (!target) {
                    error = "field 'stats." + stat + "': no such stat (health, armor, attack)";
                    return std::nullopt;
                }
                if (!ReadLevel(level, "stats." + stat, *target, error)) return std::nullopt;
            }
        } else if (field == "weapons") {
            if (!ReadItemLevels(value, field, kWeaponTypeNames, "weapon", profile.weapons, error))
                return std::nullopt;
        } else if (field == "perks") {
            if (!ReadItemLevels(value, field, kPerkTypeNames, "perk", profile.perks, error))
                return std::nullopt;
        } else {
            error = "field '" + field + "': unknown (playerLevel, stats, weapons, perks)";
            return std::nullopt;
        }
    }
    return profile;
}

std::optional<UpgradeProfile> LoadUpgradeProfile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::ifstream in;
    // A folder opens like a file and reads as nothing; it is refused as unreadable, not as bad JSON.
    if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // An empty file gets past this test, as copying nothing marks only the output stream as
    // failed; the parser then refuses the empty text as bad JSON.
    if (!in.is_open() || in.bad()) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::optional<UpgradeProfile> profile = ParseUpgradeProfile(text.str(), error);
    if (!profile) error = file.string() + ": " + error;
    return profile;
}

bool CheckUpgradeProfile(const UpgradeProfile& profile, const ItemData& player, const WeaponsDataAll& weapons,
                         const PerksDataAll& perks, std::string& error) {
    // ApplyUpgradeProfile dereferences these lookups without a test of its own, so each listed
    // type must be found here.
    for (const auto& [type, level] : profile.weapons) {
        if (!weapons.GetWeaponData(type)) {
            error = "weapon " + std::string(kWeaponTypeNames.Name(type)) + " has no record in the catalogue";
            return false;
        }
    }
    for (const auto& [type, level] : profile.perks) {
        if (!perks.GetPerkData(type)) {
            error = "perk " + std::string(kPerkTypeNames.Name(type)) + " has no record in the catalogue";
            return false;
        }
    }
    // Level 1 asks for no upgrade, so a fighter without stat upgrades is refused only when a stat
    // is above 1.
    if (!player.upgradableStatsParam &&
        (profile.healthLevel > 1 || profile.armorLevel > 1 || profile.attackLevel > 1)) {
        error = "the player's fighter record keeps no stat upgrades";
        return false;
    }
    return true;
}

bool ApplyUpgradeProfile(const UpgradeProfile& profile, const ItemData& player, const WeaponsDataAll& weapons,
                         const PerksDataAll& perks, std::string& error) {
    // Every record is looked up before anything is written, so a refused profile leaves the store as it was.
    if (!CheckUpgradeProfile(profile, player, weapons, perks, error)) return false;

    auto& prefs = engine::Prefs();
    // Stored from 0. With the experience that reaching the level took, the next level-up comes when it
    // would for that player, not at once.
    const int storedLevel = profile.playerLevel - 1;
    // Level 5 is stored as 4. Level 1 is stored as 0, which a fresh store already counts as
    // reached, so XPRequirementForLevel is not asked about -1 there.
    if (storedLevel > prefs.GetInt(keys::PlayerLevel, 0)) {
        prefs.SetInt(keys::PlayerLevel, storedLevel);
        if (const XPManager* xp = XPManager::Instance()) {
            const int needed = xp->XPRequirementForLevel(storedLevel - 1);
            // Keeps whichever experience is larger, so the player loses none.
            prefs.SetInt(keys::CurrentXP, std::max(prefs.GetInt(keys::CurrentXP, 0), needed));
        }
    }

    // The stats go up through the game's own upgrade call, one level at a time, instead of being
    // written directly. The loops end only if each call raises the level they test, so a change to
    // UPgradeCharacter must keep that.
    if (const auto& stats = player.upgradableStatsParam) {
        using Stat = ItemData::UpgradeType;
        while (stats->CurrentHealthLevel() < profile.healthLevel) player.UPgradeCharacter(Stat::Health);
        while (stats->CurrentArmorLevel() < profile.armorLevel) player.UPgradeCharacter(Stat::Armor);
        while (stats->CurrentDamageLevel() < profile.attackLevel) player.UPgradeCharacter(Stat::AttackDamage);
    }
    for (const auto& [type, level] : profile.weapons) {
        const WeaponData& record = *weapons.GetWeaponData(type);
        // A weapon listed at level 1 is still unlocked, though WriteItemLevel then has nothing to
        // write.
        WeaponsDataAll::UnlockWeapon(type);
        WriteItemLevel(keys::WeaponUpgradeLvl, keys::WeaponDamageMul, kWeaponTypeNames.Name(type), level,
                       record.UpgradeStep);
    }
    for (const auto& [type, level] : profile.perks) {
        const PerkData& record = *perks.GetPerkData(type);
        PerksDataAll::UnlockPerk(type);
        WriteItemLevel(keys::PerkUpgradeLvl, keys::PerkAmountMul, kPerkTypeNames.Name(type), level,
                       record.UpgradeStep);
    }
    // The one flush in this function follows the last change, so a write added later belongs above
    // it.
    prefs.Flush();
    return true;
}

}  // namespace game

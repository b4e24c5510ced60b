/*
 * Turns the JSON files of a content folder into one ContentRecords and gives up at the first file
 * or cross-file rule that fails. ReadContentFiles walks kContentFiles, and ReadContentText parses
 * each text and hands it through ReadDocument to the reader for its kind. Those readers fill the
 * records field by field, and every fault goes into the ContentError that ReadDocument shares with
 * its RecordReader. Rules that span several files wait for CheckContentReferences, which needs all
 * of them read. GameContent::Load swaps the new records in only after everything has passed, so a
 * failed load leaves the earlier ones in place.
 */
#include "game/content/game_content.h"

#include "engine/core/log.h"
#include "engine/services/settings.h"
#include "game/art/battle_art.h"
#include "game/art/fighter_art.h"
#include "game/art/icons.h"
#include "game/content/board_layouts_reader.h"
#include "game/content/missions_reader.h"
#include "game/content/packets_reader.h"
#include "game/content/progression_reader.h"
#include "game/content/record_reader.h"
#include "game/content/shop_reader.h"
#include "game/content/skill_tree_reader.h"
#include "game/content/streak_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace game {

namespace {

using nlohmann::json;
// Need::Required and Need::Optional under three-letter names, so that each field below fits on one
// line with its range.
constexpr Need Req = Need::Required;
constexpr Need Opt = Need::Optional;
// The upper bound for fields whose only real limit is the lower one, or whose upper limit depends
// on other data and is tested later.
constexpr int kIntMax = std::numeric_limits<int>::max();

// Sprites are recipe names. The icon family draws only its own glyphs, so an icon name must be one;
// other names (type and level families such as "gear.weapon.Rocket.2") are left to the art, and a name
// nothing paints shows as a plain placeholder, logged once by the sprite library.
void Sprite(RecordReader& r, const char* name, std::string& out, Need need) {
    r.Text(name, out, need, true);
    constexpr std::string_view kIcons = "icon/";
    // rfind with position 0 can match only at the start, so it is a prefix test. "icon/coin" has
    // "coin" looked up as a glyph, while "gear.weapon.Rocket.2" skips the lookup. The Ok test
    // comes first because after a failed read `out` holds nothing worth judging.
    if (r.Ok() && out.rfind(kIcons, 0) == 0 &&
        !art::FindIconGlyph(std::string_view(out).substr(kIcons.size()))) {
        r.Fail(r.Path(name), "no icon glyph is named " + RecordReader::Quote(out.substr(kIcons.size())));
    }
}

// ------------------------------------------------------------------------------------------ tuning

void ReadGameData(RecordReader& r, GameData& d) {
    r.Int("defaultCoins", d.defaultCoins, Req, 0, 1'000'000'000);
    r.Int("coinsPerKill", d.coinsPerKill, Req, 0, 1'000'000);
    r.Int("xpPerWave", d.xpPerWave, Opt, 0, 1'000'000);
    r.Int("xpMultiplier", d.xpMultiplier, Opt, 0, 1'000'000);
    r.Float("defaultStorePriceDiscount", d.defaultStorePriceDiscount, Opt, 0.0f, 100.0f);
    r.Float("defaultGearSpeedPercentBoost", d.defaultGearSpeedPercentBoost, Opt, -100.0f, 1000.0f);
    // A time scale of 0 would freeze every battle.
    r.Float("defaultTimeScale", d.defaultTimeScale, Req, 0.1f, 10.0f);
    r.Float("coinsMultiplierRate", d.coinsMultiplierRate, Opt, 0.0f, 100.0f);
    r.Int("speedUpUnlockLevel", d.speedUpUnlockLevel, Opt, 0, 1'000'000);
    // Only the type names are checked here. Whether each weapon has a record, and whether
    // defaultCoins can pay for it, needs weapons.json and is settled in CheckContentReferences.
    r.EnumArray("InitialShopCatalogue", d.InitialShopCatalogue, kWeaponTypeNames, Req, 1);
    r.Int("firstRollPriceClamp", d.firstRollPriceClamp, Opt, 0, 1'000'000);
    // The run-time values start from their defaults, as when the record is enabled.
    d.storePriceDiscount = d.defaultStorePriceDiscount;
    // Both copies have to follow the Float reads of their defaults above. Placed earlier they
    // would take the values the struct held before the file was read.
    d.gearSpeedPercentBoost = d.defaultGearSpeedPercentBoost;
}

// ------------------------------------------------------------------------------------------ weapons

void ReadWeapon(RecordReader& r, WeaponData& w) {
    r.Enum("weaponType", w.weaponType, kWeaponTypeNames, Req);
    r.Enum("weaponTier", w.weaponTier, kWeaponTierNames, Req);
    r.TextArray("GearSprites", w.GearSprites, Req, 1);
    r.TextArray("BulletSprites", w.BulletSprites, Req, 1);
    r.Float("damageAmount", w.damageAmount, Req, 0.0f, 1e6f);
    // A gear must gather some rotation before it fires, or it would fire on every step.
    r.Float("ReloadCount", w.ReloadCount, Req, 0.1f, 1000.0f);
    r.Float("cooldownTime", w.cooldownTime, Req, 0.0f, 600.0f);
    r.Int("bulletSpeed", w.bulletSpeed, Req, 0, 1000);
    r.Int("Price", w.Price, Req, 0, 1'000'000);
    r.Float("ExtraStat", w.ExtraStat, Req, 0.0f, 1000.0f);
    r.Float("Knockback", w.Knockback, Req, 0.0f, 100.0f);
    Sprite(r, "upgradePartIcon", w.upgradePartIcon, Req);
    r.Int("upgradePartsBase", w.upgradePartsBase, Opt, 1, 1'000'000);
    r.Int("baseUpgradePrice", w.baseUpgradePrice, Opt, 1, 1'000'000'000);
    r.Int("amount", w.amount, Opt, 1, 10);
    r.Int("MaxSpawnPerTurn", w.MaxSpawnPerTurn, Opt, -1, 10);
    r.Bool("interactable", w.interactable, Opt);
    r.Bool("isTrajectoryBullet", w.isTrajectoryBullet, Req);
    r.Enum("bulletEffectType", w.bulletEffectType, kBulletEffectTypeNames, Req);
    r.Bool("rotateBullet", w.rotateBullet, Opt);
    r.Enum("targetType", w.targetType, kTargetTypeNames, Req);
    r.Float("UpgradeStep", w.UpgradeStep, Opt, 0.0f, 100.0f);
    // The checks below compare fields with each other. After a failed read some of them may still
    // hold their initial values, and judging those would blame a field that is not at fault.
    if (!r.Ok()) return;
    // The effect parameter is what makes these effects do anything at all.
    switch (w.bulletEffectType) {
        case BulletEffectType::Burst:
            // The rule is the same for both kinds of weapon, a radius above 0. The weapon type
            // only picks the wording. The range given to the Float read lets 0 through because
            // other effects may leave ExtraStat at 0.
            r.Check(w.ExtraStat > 0.0f, "ExtraStat",
                    w.weaponType == WeaponType::Moltovo ? "a fire weapon needs a fire radius above 0"
                                                        : "a Burst weapon needs an explosion radius above 0");
            break;
        case BulletEffectType::Freeze:
        case BulletEffectType::FreezeBurst:
            r.Check(w.ExtraStat > 0.0f, "ExtraStat", "a freezing weapon needs freeze seconds above 0");
            break;
        case BulletEffectType::Poison:
            r.Check(w.ExtraStat > 0.0f, "ExtraStat", "a Poison weapon needs poison seconds above 0");
            break;
        // The remaining effects put no demand on ExtraStat, so 0 is accepted for them.
        default:
            break;
    }
    // The fire patch is made by the explosion step, which only a Burst projectile runs.
    if (r.Ok() && w.weaponType == WeaponType::Moltovo) {
        // The switch looks at the effect and not at the weapon, so a Moltovo with Poison and an
        // ExtraStat of 3 gets through it and is turned away only here.
        r.Check(w.bulletEffectType == BulletEffectType::Burst, "bulletEffectType",
                "a fire weapon sets the ground alight only with the Burst effect");
    }
}

// Entry i must describe type i: the game looks records up by type as an index.
template <class E, std::size_t N, class T, class TypeOf>
void CheckDense(RecordReader& r, const char* listName, const std::vector<T>& list,
                const EnumNames<E, N>& names, const char* typeField, const char* kindName, TypeOf typeOf) {
    // Three tests in a fixed order: repeats, then positions, then length. Repeats go first because
    // they would otherwise show up as a misplaced entry. With types A, B, C and a list A, A, B,
    // the message is that A appears twice, not that entry 1 should be B.
    if (!r.Ok()) return;
    // One slot per type, holding the index of the entry that first used it, or -1 while the type
    // has not been seen.
    std::vector<int> firstEntry(N, -1);
    for (std::size_t i = 0; i < list.size() && r.Ok(); ++i) {
        // The type's number is used as an index without a bounds test, so the enum has to count up
        // from 0 in step with its N names.
        const auto t = static_cast<std::size_t>(typeOf(list[i]));
        if (firstEntry[t] >= 0) {
            r.Fail(r.Path(fmt::format("{}[{}].{}", listName, i, typeField)),
                   fmt::format("'{}' appears twice (also entry {})", names.Name(typeOf(list[i])),
                               firstEntry[t]));
            return;
        }
        firstEntry[t] = static_cast<int>(i);
    }
    // With repeats ruled out, a list cannot hold more than N entries, since some type would have
    // to occur twice. Every entry therefore has a type number to be compared with.
    for (std::size_t i = 0; i < list.size() && i < N; ++i) {
        if (static_cast<std::size_t>(typeOf(list[i])) != i) {
            r.Fail(r.Path(fmt::format("{}[{}].{}", listName, i, typeField)),
                   fmt::format("is '{}', expected '{}': entry {} describes {} type {}",
                               names.Name(typeOf(list[i])), names.Name(static_cast<E>(i)), i, kindName, i));
            return;
        }
    }
    // Entries 0 to size - 1 are now known to sit at their own numbers, so the first type without a
    // record is the one numbered size. With four types and a correct list of two, the message
    // names type 2.
    if (list.size() < N) {
        r.Fail(r.Path(listName),
               fmt::format("has {} entries, expected one per {} type ({}); '{}' has none", list.size(),
                           kindName, N, names.Name(static_cast<E>(list.size()))));
    }
}

// Callers spell out E because it cannot be deduced from a lambda. Once E is given, the captureless
// lambda converts to the function pointer. Unlike CheckDense this puts no demand on order or
// completeness, as an unlocked list may name just some of the types.
template <class E>
void CheckNoRepeats(RecordReader& r, const char* listName, const std::vector<E>& list,
                    std::string_view (*name)(E)) {
    std::set<E> seen;
    for (std::size_t i = 0; i < list.size() && r.Ok(); ++i) {
        // insert reports false when the value is already in the set, so the fault names the later
        // of the two entries. For A, B, A that is index 2.
        if (!seen.insert(list[i]).second) {
            r.Fail(r.Path(fmt::format("{}[{}]", listName, i)),
                   fmt::format("'{}' appears twice", name(list[i])));
        }
    }
}

// Records are read into a plain vector, which CheckDense can take, and copied into all.weapons at
// the end.
void ReadWeapons(RecordReader& r, WeaponsDataAll& all) {
    std::vector<WeaponData> list;
    r.ObjectArray("weapons", list, Req, 1, ReadWeapon);
    CheckDense(r, "weapons", list, kWeaponTypeNames, "weaponType", "weapon",
               [](const WeaponData& w) { return w.weaponType; });
    r.EnumArray("defaultUnlocked", all.defaultUnlocked, kWeaponTypeNames, Req, 1);
    CheckNoRepeats<WeaponType>(r, "defaultUnlocked", all.defaultUnlocked,
                               [](WeaponType t) { return kWeaponTypeNames.Name(t); });
    // This runs even after a fault. It does no harm to a load, because ReadDocument then returns
    // false and ReadContentFiles drops the whole set.
    all.weapons.assign(list.begin(), list.end());
}

// ------------------------------------------------------------------------------------------ perks

void ReadPerk(RecordReader& r, PerkData& p) {
    r.Enum("perkType", p.perkType, kPerkTypeNames, Req);
    Sprite(r, "GearSprite", p.GearSprite, Req);
    Sprite(r, "icon", p.icon, Req);
    r.Int("Price", p.Price, Req, 0, 1'000'000);
    r.Int("rarity", p.rarity, Req, 0, 2);
    r.Float("ReloadAmount", p.ReloadAmount, Req, 0.1f, 1000.0f);
    r.Float("CoolDownTime", p.CoolDownTime, Req, 0.0f, 600.0f);
    r.Int("Amount", p.Amount, Req, 1, 1'000'000);
    r.Int("MaxSpawnPerTurn", p.MaxSpawnPerTurn, Opt, -1, 10);
    r.Bool("interactable", p.interactable, Opt);
    r.Float("duration", p.duration, Opt, 0.0f, 600.0f);
    r.Bool("scaledBoost", p.scaledBoost, Opt);
    Sprite(r, "upgradePartIcon", p.upgradePartIcon, Req);
    r.Int("upgradePartsBase", p.upgradePartsBase, Opt, 1, 1'000'000);
    r.Int("baseUpgradePrice", p.baseUpgradePrice, Opt, 1, 1'000'000'000);
    r.Float("UpgradeStep", p.UpgradeStep, Opt, 0.0f, 100.0f);
    // duration is optional and may be 0 for the other perks, so the lower limit of its range
    // cannot express this rule. It has to wait until perkType is known.
    if (r.Ok() && p.perkType == PerkType::Speedup) {
        r.Check(p.duration > 0.0f, "duration", "the speed-up perk needs a duration above 0");
    }
}

void ReadPerks(RecordReader& r, PerksDataAll& all) {
    r.ObjectArray("perks", all.perks, Req, 1, ReadPerk);
    CheckDense(r, "perks", all.perks, kPerkTypeNames, "perkType", "perk",
               [](const PerkData& p) { return p.perkType; });
    // No minimum count is passed, in contrast to the weapons. A new player may start without perks
    // but not without a weapon.
    r.EnumArray("defaultUnlocked", all.defaultUnlocked, kPerkTypeNames, Req);
    CheckNoRepeats<PerkType>(r, "defaultUnlocked", all.defaultUnlocked,
                             [](PerkType t) { return kPerkTypeNames.Name(t); });
}

// ------------------------------------------------------------------------------------------ fighters

void ReadStats(RecordReader& r, BuffsAndParams& b) {
    r.Float("WalkSpeed", b.WalkSpeed, Req, 0.0f, 100.0f);
    r.Float("Health", b.Health, Req, 1.0f, 1e9f);
    r.Float("TotalHealth", b.TotalHealth, Req, 1.0f, 1e9f);
    r.Float("AttacksDamage", b.AttacksDamage, Req, 0.0f, 1e9f);
    // The lower bound stays above 0 so that a fighter has some wait between two attacks.
    r.Float("TimeBetweenAttacks", b.TimeBetweenAttacks, Req, 0.05f, 600.0f);
    r.Float("DetectionRadius", b.DetectionRadius, Req, 0.0f, 100.0f);
    r.Int("TurnsDefault", b.TurnsDefault, Opt, 0, 1'000'000);
    r.Int("ProjectileCount", b.ProjectileCount, Opt, 0, 1'000'000);
    r.Float("CriticalDamage", b.CriticalDamage, Opt, 0.0f, 1e9f);
    r.Float("Armour", b.Armour, Opt, 0.0f, 1e9f);
    r.Float("BulletImpactRadius", b.BulletImpactRadius, Opt, 0.0f, 100.0f);
    r.Float("HealthStealPercent", b.HealthStealPercent, Opt, 0.0f, 100.0f);
    r.Float("DoubleAttackChances", b.DoubleAttackChances, Opt, 0.0f, 100.0f);
    r.Float("CriticalAttackChance", b.CriticalAttackChance, Opt, 0.0f, 100.0f);
    r.Float("SightRadius", b.SightRadius, Req, 0.1f, 100.0f);
    r.Float("DamageReductionPercent", b.DamageReductionPercent, Opt, 0.0f, 100.0f);
    r.Float("EnemyMissChancePercent", b.EnemyMissChancePercent, Opt, 0.0f, 100.0f);
    r.ObjectArray("upgradeData", b.upgradeData, Opt, 0, [](RecordReader& u, UpgradeData& d) {
        u.Float("WalkSpeedBuff", d.WalkSpeedBuff, Opt, 0.0f, 100.0f);
        u.Float("TotalHealthBuff", d.TotalHealthBuff, Opt, 0.0f, 100.0f);
        u.Float("DamageBuff", d.DamageBuff, Opt, 0.0f, 100.0f);
        u.Float("FirerateBuff", d.FirerateBuff, Opt, 0.0f, 100.0f);
        u.Float("ChancesBuff", d.ChancesBuff, Opt, 0.0f, 100.0f);
    });
    // Both values have a range of their own, and this ties them together. 100 of 100 passes, 120
    // of 100 does not. It is skipped after a failed read, when either side might not have been
    // filled.
    if (r.Ok()) r.Check(b.Health <= b.TotalHealth, "Health", "is above TotalHealth");
}

// A fighter's pictures are drawn by the fighter art from their look; a name outside its scheme would
// leave the fighter invisible.
void FighterPicture(RecordReader& r, const char* name, std::string& out, Need need) {
    r.Text(name, out, need, need == Req);
    // An optional picture may be left empty, which is why emptiness is tested before the name. For
    // a required one the last argument of Text above is true instead.
    if (r.Ok() && !out.empty() && !art::IsFighterPartName(out)) {
        r.Fail(r.Path(name),
               "names no fighter picture (\"fighter/<look>/<part>\"): " + RecordReader::Quote(out));
    }
}

// Shared by the fighters' own SkinDatas and the looks of each map in ReadLevelSkins, so a change
// in what is required here affects both fighters.json and the map file. Four parts make up a
// complete figure, while armour and weapon pictures may be absent.
void ReadSkin(RecordReader& r, SkinData& s) {
    FighterPicture(r, "head", s.head, Req);
    FighterPicture(r, "hand", s.hand, Req);
    FighterPicture(r, "body", s.body, Req);
    FighterPicture(r, "behindHand", s.behindHand, Req);
    FighterPicture(r, "headArmor", s.headArmor, Opt);
    FighterPicture(r, "bodyArmor", s.bodyArmor, Opt);
    FighterPicture(r, "weaponBehind", s.weaponBehind, Opt);
    FighterPicture(r, "weaponFront", s.weaponFront, Opt);
    r.Float("scale", s.scale, Opt, 0.1f, 10.0f);
}

// Serves the player and every enemy alike. Rules that differ between them, such as the team and
// the need for a look, are left to ReadFighters.
void ReadItem(RecordReader& r, ItemData& item) {
    r.Enum("characterType", item.characterType, kCharacterTypeNames, Req);
    r.Enum("combatType", item.combatType, kCombatTypeNames, Req);
    r.Enum("ShootableType", item.ShootableType, kWeaponTypeNames, Req);
    r.Enum("CharacterTeam", item.CharacterTeam, kCharacterTeamNames, Req);
    int mask = 0;
    // Read as a signed int and cast afterwards. The range 0 to kIntMax means the cast cannot
    // change the value, and it also means that the top bit of the 32-bit mask cannot be set from
    // the file.
    r.Int("OpponentLayerMask", mask, Req, 0, kIntMax);
    item.OpponentLayerMask = static_cast<std::uint32_t>(mask);
    // The range above admits 0 on purpose so that the fault can give this reason instead of a
    // plain range message.
    if (r.Ok()) r.Check(mask != 0, "OpponentLayerMask", "a fighter must have opponents on some layer");
    UpgradableStatsParam stats;
    // The block goes into a local first and is stored only when Object returns true. An item
    // without it therefore keeps upgradableStatsParam as it was, and can be told apart from one
    // that gives an upgradeIndex of 0.
    if (r.Object("upgradableStatsParam", Opt,
                 [&](RecordReader& u) { u.Int("upgradeIndex", stats.upgradeIndex, Req, 0, 1'000'000); })) {
        item.upgradableStatsParam = stats;
    }
    r.Object("buffsAndParams", Req, [&](RecordReader& b) { ReadStats(b, item.buffsAndParams); });
    r.ObjectArray("SkinDatas", item.SkinDatas, Opt, 0, ReadSkin);
    // A fighter attacks what it sees once it is near enough: a reach beyond its sight is never used.
    if (r.Ok() && item.buffsAndParams.DetectionRadius > item.buffsAndParams.SightRadius) {
        // Equal radii pass. A DetectionRadius of 5 with a SightRadius of 4 fails. The test sits
        // here, after the nested read, and so spells out the path from the item down to the field.
        r.Fail(r.Path("buffsAndParams.DetectionRadius"),
               fmt::format("{} reaches beyond the SightRadius {}", item.buffsAndParams.DetectionRadius,
                           item.buffsAndParams.SightRadius));
    }
}

void ReadFighters(RecordReader& r, FighterCatalogue& f) {
    r.Object("player", Req, [&](RecordReader& p) {
        ReadItem(p, f.player);
        // The player's own rules are tested inside the nested reader `p`, so the fields they name
        // are the player's fields. Each waits for Ok, so a missing team, for example, does not
        // also bring up the look.
        if (p.Ok()) {
            p.Check(f.player.CharacterTeam == CharacterTeam::PlayerTeam, "CharacterTeam",
                    "the player's fighter is on PlayerTeam");
        }
        if (p.Ok()) p.Check(!f.player.SkinDatas.empty(), "SkinDatas", "the player's fighter needs a look");
    });
    r.ObjectArray("enemyItems", f.enemyItems, Req, 1, ReadItem);
    // After this, enemyItems[i] describes character type i and no type is missing. The list
    // therefore has to include the hut as well as the walking enemies.
    CheckDense(r, "enemyItems", f.enemyItems, kCharacterTypeNames, "characterType", "fighter",
               [](const ItemData& i) { return i.characterType; });
    for (std::size_t i = 0; i < f.enemyItems.size() && r.Ok(); ++i) {
        if (f.enemyItems[i].CharacterTeam != CharacterTeam::EnemyTeam) {
            r.Fail(r.Path(fmt::format("enemyItems[{}].CharacterTeam", i)), "an enemy is on EnemyTeam");
        }
    }
}

// ------------------------------------------------------------------------------------------ levels

void ReadWave(RecordReader& r, Wave& w) {
    // A wave nests three deep: the wave holds sub-waves in WavesData, and each sub-wave holds
    // EnemyCounts entries of a type and a number. Both lists need at least one entry.
    r.ObjectArray("WavesData", w.WavesData, Req, 1, [](RecordReader& s, WaveDefination& sub) {
        s.ObjectArray("EnemyCounts", sub.EnemyCounts, Req, 1, [](RecordReader& e, EnemySpawnEntry& entry) {
            e.Enum("enemyType", entry.enemyType, kCharacterTypeNames, Req);
            e.Int("count", entry.count, Req, 0, 10'000);
            // The file has no field for `remaining`, so it is set here to the full count. A count
            // of 0 is accepted and gives an entry with nothing left to spawn.
            entry.remaining = entry.count;
        });
    });
    r.Int("AttackBuff", w.AttackBuff, Opt, 0, 1'000'000);
    r.Int("HealthBuff", w.HealthBuff, Opt, 0, 1'000'000);
    r.Int("WalkSpeedBuff", w.WalkSpeedBuff, Opt, 0, 1'000'000);
    r.Int("CoinBuff", w.CoinBuff, Opt, 0, 1'000'000);
    r.Enum("GearTypeSelection", w.GearTypeSelection, kGearSelectionTypeNames, Req);
    r.Bool("AffordableCheck", w.AffordableCheck, Opt);
    r.Bool("SpawnHut", w.SpawnHut, Opt);
    r.Float("SpawnRate", w.SpawnRate, Req, 0.0f, 600.0f);
}

// A scenery layer names a picture of its own layer ("sky.day" for the sky), or the strip shows a hole.
void Scenery(RecordReader& r, const char* name, std::string& out, std::string_view layer) {
    r.Text(name, out, Req, true);
    // The layer is part of the test, so a picture that exists but belongs elsewhere is refused
    // too: "sky.day" is fine as the sky and a fault as the path.
    if (r.Ok() && !art::IsBattleSpriteName(out, layer)) {
        r.Fail(r.Path(name), fmt::format("names no {} picture: {}", layer, RecordReader::Quote(out)));
    }
}

void ReadLevelSkins(RecordReader& r, LevelSkinData& skins) {
    // Walks the types by number and takes each field's name from the name table, so a type added
    // to the enum becomes a required field of every map's LevelSkinData, provided that Get has a
    // skin for it.
    for (std::size_t t = 0; t < kCharacterTypeNames.Count() && r.Ok(); ++t) {
        const auto type = static_cast<CharacterType>(t);
        SkinData* skin = skins.Get(type);
        if (!skin) continue;  // the hut has its map's HutSprite instead
        // The string copy supplies the terminating zero that c_str() promises. A string_view does
        // not guarantee one.
        const std::string name(kCharacterTypeNames.Name(type));
        r.Object(name.c_str(), Req, [&](RecordReader& s) { ReadSkin(s, *skin); });
    }
}

void ReadMapArray(RecordReader& r, MapArray& m) {
    r.Text("mapName", m.mapName, Req, true);
    r.Int("mapIndex", m.mapIndex, Req, 0, kIntMax);
    r.Text("icon", m.icon, Opt);
    // The icon may be left empty. Once given, it has to be a picture of the "map" family, as the
    // scenery layers are held to theirs.
    if (r.Ok() && !m.icon.empty()) {
        r.Check(art::IsBattleSpriteName(m.icon, "map"), "icon",
                "names no map picture: " + RecordReader::Quote(m.icon));
    }
    r.Object("mapData", Req, [&](RecordReader& d) {
        Scenery(d, "Bg", m.mapData.Bg, "bg");
        Scenery(d, "sky", m.mapData.sky, "sky");
        Scenery(d, "bottomBackground", m.mapData.bottomBackground, "ground");
        Scenery(d, "path", m.mapData.path, "path");
        d.Int("CoinBuff", m.mapData.CoinBuff, Req, 0, 1'000'000);
    });
    // Without its looks a map would spawn no enemy at all.
    LevelSkinData skins;
    // The looks are gathered in a local and moved in only when Object returns true, so the map's
    // member is not replaced by a block that was not read.
    if (r.Object("LevelSkinData", Req, [&](RecordReader& s) { ReadLevelSkins(s, skins); })) {
        m.LevelSkinData = std::move(skins);
    }
    Scenery(r, "HutSprite", m.HutSprite, "hut");
    r.IntArray("killsForPowerUps", m.killsForPowerUps, Opt, 1);
    // Starts at 1 to compare each threshold with the one before, so an empty list and a single
    // entry pass. In 10, 25, 25 the fault is at index 2, because equal is not a rise.
    for (std::size_t i = 1; i < m.killsForPowerUps.size() && r.Ok(); ++i) {
        // Each offer comes after the one before it; an equal or lower threshold would never be reached.
        if (m.killsForPowerUps[i] <= m.killsForPowerUps[i - 1]) {
            r.Fail(r.Path(fmt::format("killsForPowerUps[{}]", i)),
                   fmt::format("{} does not rise above the threshold before it ({})", m.killsForPowerUps[i],
                               m.killsForPowerUps[i - 1]));
        }
    }
}

void ReadMap(RecordReader& r, Map& map) {
    r.ObjectArray("mapArray", map.mapArray, Req, 1, ReadMapArray);
    for (std::size_t i = 0; i < map.mapArray.size() && r.Ok(); ++i) {
        // A map's index must match its place in the list, as with the record types in CheckDense.
        // An entry at position 2 that says 3 is refused, which also rules out repeated and skipped
        // indices.
        if (map.mapArray[i].mapIndex != static_cast<int>(i)) {
            r.Fail(r.Path(fmt::format("mapArray[{}].mapIndex", i)),
                   fmt::format("is {}, expected its position {}", map.mapArray[i].mapIndex, i));
        }
    }
    r.ObjectArray("waveDatas", map.waveDatas, Req, 1, [](RecordReader& wr, WaveData& wd) {
        wr.ObjectArray("waves", wd.waves, Req, 0, ReadWave);
        // The array read above accepts zero waves, so an empty level reaches this line and gets a
        // message in the terms of the game.
        if (wr.Ok()) wr.Check(!wd.waves.empty(), "waves", "a level needs at least one wave");
    });
    r.Object("mapBuffData", Opt, [&](RecordReader& b) {
        b.ObjectArray("buffs", map.mapBuffData.buffs, Req, 0, [](RecordReader& br, Buff& buff) {
            br.Float("Health", buff.Health, Req, 0.0f, 1e6f);
            br.Float("Attack", buff.Attack, Req, 0.0f, 1e6f);
        });
    });
    // Every map's strength comes from its own row; a table that covers only some maps is a slip.
    if (r.Ok() && !map.mapBuffData.buffs.empty() && map.mapBuffData.buffs.size() != map.mapArray.size()) {
        // A missing or empty table is accepted. Otherwise the sizes must agree exactly: 4 rows for
        // 5 maps is a fault, and so are 6 rows.
        r.Fail(r.Path("mapBuffData.buffs"),
               fmt::format("has {} entries for {} maps", map.mapBuffData.buffs.size(), map.mapArray.size()));
    }
    r.Float("GlobalCoinBuff", map.GlobalCoinBuff, Opt, 0.0f, 1000.0f);
    // Only the lower limit is tested here. That the value stays within the existing levels is
    // checked in CheckContentReferences.
    r.Int("ExcludeLevelsUpTo", map.ExcludeLevelsUpTo, Opt, -1, kIntMax);
}

// ------------------------------------------------------------------------------------------ powerups

void ReadPowerup(RecordReader& r, PowerupUpDefinations& d) {
    r.Text("name", d.name, Req, true);
    r.Enum("upgradeType", d.upgradeType, kUpgradeTypeNames, Req);
    r.Int("price", d.price, Req, 0, 1'000'000);
    r.Int("priceIncrement", d.priceIncrement, Opt, 0, 1'000'000);
    r.Int("valueIncrease", d.valueIncrease, Opt, 0, 1'000'000);
    r.Int("percentIncrease", d.percentIncrease, Opt, 0, 1000);
    r.Enum("powertype", d.powertype, kPowerupTypeNames, Req);
    r.Int("maxLevel", d.maxLevel, Opt, 0, 1000);
    if (!r.Ok()) return;
    // Refuses, with its reason, each upgrade type that a powerup card cannot put to use. A type
    // added to the enum falls into the default branch and is accepted unless it is listed here.
    switch (d.upgradeType) {
        case UpgradeType::DamageMultiplierIncrease:
            r.Fail(r.Path("upgradeType"), "'DamageMultiplierIncrease' has no parameter to raise");
            return;
        case UpgradeType::Heal:
            r.Fail(r.Path("upgradeType"), "a 'Heal' powerup is never offered");
            return;
        case UpgradeType::TemporaryAttackBoost:
        case UpgradeType::StorePriceDiscount:
            r.Fail(r.Path("upgradeType"),
                   fmt::format("'{}' changes nothing in a battle", kUpgradeTypeNames.Name(d.upgradeType)));
            return;
        default:
            break;
    }
    using PT = PowerupUpDefinations::PowerupType;
    // Picks the amount that the powertype makes use of. A PercentIncrement with percentIncrease 0
    // and valueIncrease 5 gives 0 and fails, since the 5 would not be applied. For the remaining
    // kind the two are added: neither can be negative, so the sum is 0 only when both are, and at
    // most 1,001,000, which fits an int.
    const int raise = d.powertype == PT::PercentIncrement ? d.percentIncrease
                      : d.powertype == PT::ValueIncrement ? d.valueIncrease
                                                          : d.valueIncrease + d.percentIncrease;
    r.Check(raise > 0, d.powertype == PT::PercentIncrement ? "percentIncrease" : "valueIncrease",
            fmt::format("a {} powerup that raises nothing", kPowerupTypeNames.Name(d.powertype)));
}

void ReadPowerups(RecordReader& r, PowerupCatalogue& c) {
    // Three cards make an offer.
    r.ObjectArray("powerupDataArray", c.powerupDataArray, Req, 3, ReadPowerup);
}

// ------------------------------------------------------------------------------------------ files

template <class T, class F>
bool ReadDocument(const json& doc, T& out, F read, std::string& field, std::string& why,
                  std::vector<std::string>* requiredSeen) {
    // The readers return nothing, so this object is the only way a fault gets out of them. It has
    // to outlive the reader, which reports into it.
    ContentError error;
    error.requiredSeen = requiredSeen;
    RecordReader reader(doc, "", error);
    // The reader may have failed as soon as it was given the document, in which case there is
    // nothing for `read` to fill. Finish runs before `error` is tested, so that a fault found
    // there counts too.
    if (reader.Ok()) read(reader, out);
    reader.Finish();
    if (!error) return true;
    field = error.field;
    why = error.why;
    return false;
}

}  // namespace

// With a field the line reads like "Content: data/weapons.json: field 'weapons[2].Price': ...".
// With an empty field that middle part is dropped, which suits a file that could not be opened or
// parsed.
std::string ContentFaultLine(const std::filesystem::path& file, std::string_view field,
                             std::string_view why) {
    std::string line = "Content: " + file.string() + ": ";
    if (!field.empty()) {
        line += "field '";
        line += field;
        line += "': ";
    }
    line += why;
    return line;
}

bool ReadContentText(ContentKind kind, std::string_view text, ContentRecords& out, std::string& field,
                     std::string& why, std::vector<std::string>* requiredSeen) {
    // Cleared first so that a caller who reuses the strings does not see the fault of an earlier
    // file.
    field.clear();
    why.clear();
    // Settings are parsed only to find out whether they are valid. The result is dropped, and
    // neither `out` nor requiredSeen is touched.
    if (kind == ContentKind::Settings) {
        engine::Settings settings;
        return engine::Settings::Parse(text, settings, field, why);
    }
    json doc;
    // A text that is not valid JSON sets only `why`. `field` stays empty, because no field can be
    // named before the document exists.
    if (!engine::ParseConfigJson(text, doc, why)) return false;
    switch (kind) {
        case ContentKind::GameData:
            return ReadDocument(doc, out.gameData, ReadGameData, field, why, requiredSeen);
        case ContentKind::Weapons:
            return ReadDocument(doc, out.weaponsDataAll, ReadWeapons, field, why, requiredSeen);
        case ContentKind::Perks:
            return ReadDocument(doc, out.perksDataAll, ReadPerks, field, why, requiredSeen);
        case ContentKind::Fighters:
            return ReadDocument(doc, out.fighters, ReadFighters, field, why, requiredSeen);
        // out.map is optional, so the map is read into a local and stored only on success. The
        // other kinds are read in place and can leave their part of `out` half filled on failure,
        // so `out` should be discarded when this returns false.
        case ContentKind::Map: {
            Map map;
            if (!ReadDocument(doc, map, ReadMap, field, why, requiredSeen)) return false;
            out.map = std::move(map);
            return true;
        }
        case ContentKind::Boards:
            return ReadDocument(doc, out.boards, ReadBoardLayouts, field, why, requiredSeen);
        case ContentKind::Powerups:
            return ReadDocument(doc, out.powerups, ReadPowerups, field, why, requiredSeen);
        case ContentKind::Shop:
            return ReadDocument(doc, out.shop, ReadShop, field, why, requiredSeen);
        case ContentKind::Progression:
            return ReadDocument(doc, out.progression, ReadProgression, field, why, requiredSeen);
        case ContentKind::Packets:
            return ReadDocument(doc, out.packets, ReadPackets, field, why, requiredSeen);
        case ContentKind::SkillTree:
            return ReadDocument(doc, out.skillTree, ReadSkillTree, field, why, requiredSeen);
        case ContentKind::Streak:
            return ReadDocument(doc, out.streak, ReadStreak, field, why, requiredSeen);
        case ContentKind::Missions:
            return ReadDocument(doc, out.missions, ReadMissions, field, why, requiredSeen);
        // Settings returned above, so this case is not reached. It is listed because the switch
        // has no default, which lets a compiler warn when a new ContentKind is not handled.
        case ContentKind::Settings:
            break;
    }
    return true;
}

// Expects records from files that each passed on their own, and stops at the first fault. `file`
// is given relative to the content folder so that the caller can join it to the folder.
bool CheckContentReferences(const ContentRecords& records, std::string& file, std::string& field,
                            std::string& why) {
    // Fills the three outputs and returns false, so that each check below can report and leave in
    // a single return statement.
    auto fail = [&](std::string_view f, std::string fieldPath, std::string reason) {
        file = f;
        field = std::move(fieldPath);
        why = std::move(reason);
        return false;
    };
    const WeaponsDataAll& weapons = records.weaponsDataAll;
    for (std::size_t i = 0; i < weapons.defaultUnlocked.size(); ++i) {
        if (!weapons.GetWeaponData(weapons.defaultUnlocked[i])) {
            return fail("weapons.json", fmt::format("defaultUnlocked[{}]", i),
                        "names a weapon without a record");
        }
    }
    // The new player's deck takes its weapons from the default ones of the Normal tier; without one a
    // first battle could never start a wave.
    const bool deckWeapon =
        std::any_of(weapons.defaultUnlocked.begin(), weapons.defaultUnlocked.end(), [&](WeaponType t) {
            // The loop above has already refused an entry without a record. One Normal weapon is
            // enough, whatever the tier of the others.
            const WeaponData* w = weapons.GetWeaponData(t);
            return w && w->weaponTier == WeaponTier::Normal;
        });
    if (!deckWeapon) {
        return fail("weapons.json", "defaultUnlocked",
                    "no Normal-tier weapon among them for a new player's deck");
    }
    const PerksDataAll& perks = records.perksDataAll;
    for (std::size_t i = 0; i < perks.defaultUnlocked.size(); ++i) {
        const PerkType t = perks.defaultUnlocked[i];
        const bool found = std::any_of(perks.perks.begin(), perks.perks.end(),
                                       [&](const PerkData& p) { return p.perkType == t; });
        if (!found)
            return fail("perks.json", fmt::format("defaultUnlocked[{}]", i), "names a perk without a record");
    }
    const GameData& data = records.gameData;
    int dearest = data.firstRollPriceClamp;  // the perks and numbers of the first offer cost at most this
    for (std::size_t i = 0; i < data.InitialShopCatalogue.size(); ++i) {
        const WeaponData* w = weapons.GetWeaponData(data.InitialShopCatalogue[i]);
        if (!w) {
            return fail("gamedata.json", fmt::format("InitialShopCatalogue[{}]", i),
                        "names a weapon without a record");
        }
        // Ends as the larger of the clamp and the highest listed price. With a clamp of 10 and
        // weapons at 15 and 20 it is 20, so defaultCoins of 20 passes and 19 does not.
        dearest = std::max(dearest, w->Price);
    }
    if (data.defaultCoins < dearest) {
        return fail(
            "gamedata.json", "defaultCoins",
            fmt::format("{} does not pay for every gear of the first shop offer (the dearest costs {})",
                        data.defaultCoins, dearest));
    }
    // The map is optional in the records. Without one, the checks on waves and levels are skipped
    // and the board check below receives a null map.
    if (records.map) {
        const Map& map = *records.map;
        for (std::size_t l = 0; l < map.waveDatas.size(); ++l) {
            const auto& waves = map.waveDatas[l].waves;
            for (std::size_t w = 0; w < waves.size(); ++w) {
                // The hut is asked for by a flag of its own and not through EnemyCounts, so the
                // loops below would not notice that its record is missing.
                if (waves[w].SpawnHut && !records.fighters.Get(CharacterType::SpawnerHut)) {
                    return fail("levels/map.json", fmt::format("waveDatas[{}].waves[{}].SpawnHut", l, w),
                                "fighters.json has no SpawnerHut record");
                }
                const auto& subs = waves[w].WavesData;
                for (std::size_t s = 0; s < subs.size(); ++s) {
                    for (std::size_t e = 0; e < subs[s].EnemyCounts.size(); ++e) {
                        const CharacterType t = subs[s].EnemyCounts[e].enemyType;
                        // Looks at the type alone, so an entry with a count of 0 still has to name
                        // a fighter that exists.
                        if (records.fighters.Get(t)) continue;
                        return fail(
                            "levels/map.json",
                            fmt::format("waveDatas[{}].waves[{}].WavesData[{}].EnemyCounts[{}].enemyType", l,
                                        w, s, e),
                            fmt::format("fighters.json has no '{}' record", kCharacterTypeNames.Name(t)));
                    }
                }
            }
        }
        // The size is cast to int, not the limit to an unsigned type, because -1 is a legal value
        // and would turn into a huge number. With 10 levels 9 passes and 10 fails. The size() - 1
        // in the message relies on ReadMap having required at least one level.
        if (map.ExcludeLevelsUpTo >= static_cast<int>(map.waveDatas.size())) {
            return fail("levels/map.json", "ExcludeLevelsUpTo",
                        fmt::format("is {}, past the last level {}", map.ExcludeLevelsUpTo,
                                    map.waveDatas.size() - 1));
        }
    }
    std::string boardField, boardWhy;
    if (!CheckBoardReferences(records.boards, records.map ? &*records.map : nullptr, weapons, perks,
                              boardField, boardWhy)) {
        return fail("boards.json", boardField, boardWhy);
    }
    std::string shopField, shopWhy;
    if (!CheckShopReferences(records.shop, weapons, perks, shopField, shopWhy)) {
        return fail("shop.json", shopField, shopWhy);
    }
    std::string treeField, treeWhy;
    if (!CheckSkillTreeReferences(records.skillTree, weapons, perks, treeField, treeWhy)) {
        return fail("skill_tree.json", treeField, treeWhy);
    }
    return true;
}

bool ReadContentFiles(const std::filesystem::path& dir, ContentRecords& out, std::string& fault) {
    // Everything is gathered in a local, and `out` is assigned on the last step only. On any
    // failure the caller's records are untouched and `fault` holds the complete line to show.
    ContentRecords records;
    for (const ContentFile& f : kContentFiles) {
        const std::filesystem::path path = dir / f.path;
        const engine::ConfigFileText file = engine::ReadConfigFile(path);
        // The shipped deployment settings may be left out: without them the features they unlock stay off.
        if (file.state == engine::ConfigFileText::State::Missing && f.kind == ContentKind::Settings) continue;
        // For every kind but Settings a missing file ends up here as well, and is a fault like one
        // that cannot be read.
        if (file.state != engine::ConfigFileText::State::Read) {
            fault = ContentFaultLine(path, {}, file.why);
            return false;
        }
        std::string field, why;
        if (!ReadContentText(f.kind, file.text, records, field, why)) {
            fault = ContentFaultLine(path, field, why);
            return false;
        }
    }
    std::string file, field, why;
    if (!CheckContentReferences(records, file, field, why)) {
        fault = ContentFaultLine(dir / file, field, why);
        return false;
    }
    // The enemy set is derived from fighters.json and stored in the map, so it can only be built
    // once both have been read. Doing it after the loop keeps it independent of the order of
    // kContentFiles.
    if (records.map) records.map->enemyItems = EnemyItemSet::From(records.fighters);
    out = std::move(records);
    return true;
}

bool GameContent::Load(const std::filesystem::path& dir) {
    std::string fault;
    ContentRecords records;
    // The text in `fault` already names file, field and reason, so it is logged as it stands.
    // Returning here leaves dir_ and records_ as they were.
    if (!ReadContentFiles(dir, records, fault)) {
        engine::Log::Error("{}", fault);
        return false;
    }
    // The player's own settings override the shipped ones, so they are held to the same rules.
    if (const std::string& dataDir = runtime_.Config().dataDir; !dataDir.empty()) {
        // Loaded only to see whether the file is acceptable; the values are dropped at the end of
        // the block. It has to happen before the two assignments below, or a bad settings file
        // would fail the load after the records had been replaced.
        engine::Settings settings;
        if (!engine::Settings::LoadFile(dataDir, settings, fault)) {
            engine::Log::Error("{}", fault);
            return false;
        }
    }
    dir_ = dir;
    records_ = std::move(records);
    return true;
}

// Takes the records as given: no reference check is run and dir_ keeps its value. When the fighter
// catalogue is empty, the map keeps the enemy set it came with instead of having it overwritten by
// an empty one.
void GameContent::Set(ContentRecords records) {
    records_ = std::move(records);
    // The level catalogue carries the enemy records as the fighter catalogue gives them.
    if (records_.map && !records_.fighters.enemyItems.empty())
        records_.map->enemyItems = EnemyItemSet::From(records_.fighters);
}

// Knows a single path and returns null for any other, or when there is no map. The pointer refers
// into records_, so it should be fetched again after Load or Set, which replace the records.
const Map* GameContent::FindAsset(std::string_view assetPath) const {
    if (assetPath != kMapAssetPath || !records_.map) return nullptr;
    return &*records_.map;
}

}  // namespace game

#include "game/content/game_content.h"

#include "engine/core/log.h"
#include "game/content/record_reader.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace game {

namespace {

using nlohmann::json;

// ------------------------------------------------------------------------------------------ records

void ReadGameData(RecordReader& r, GameData& d) {
    r.Int("defaultCoins", d.defaultCoins, 0);
    r.Int("coinsPerKill", d.coinsPerKill, 0);
    r.Int("xpPerWave", d.xpPerWave, 0);
    r.Int("xpMultiplier", d.xpMultiplier, 0);
    r.Float("defaultStorePriceDiscount", d.defaultStorePriceDiscount, 0.0f, 100.0f);
    r.Float("defaultGearSpeedPercentBoost", d.defaultGearSpeedPercentBoost, -100.0f);
    r.Float("defaultTimeScale", d.defaultTimeScale, 0.0f, 100.0f);
    r.Float("coinsMultiplierRate", d.coinsMultiplierRate, 0.0f);
    r.Int("speedUpUnlockLevel", d.speedUpUnlockLevel, 0);
    r.EnumArray("InitialShopCatalogue", d.InitialShopCatalogue, kWeaponTypeNames);
    r.Int("firstRollPriceClamp", d.firstRollPriceClamp, 0);
    // The run-time values start from their defaults, as when the record is enabled.
    d.storePriceDiscount = d.defaultStorePriceDiscount;
    d.gearSpeedPercentBoost = d.defaultGearSpeedPercentBoost;
}

void ReadSpawnEntry(RecordReader& r, EnemySpawnEntry& e) {
    r.Enum("enemyType", e.enemyType, kCharacterTypeNames);
    r.Int("count", e.count, 0);
    e.remaining = e.count;
}

void ReadWave(RecordReader& r, Wave& w) {
    r.Array("WavesData", w.WavesData, [&](const json& v, const std::string& path, WaveDefination& sub) {
        RecordReader s(v, path, r.Error());
        s.Array("EnemyCounts", sub.EnemyCounts,
                [&](const json& ev, const std::string& epath, EnemySpawnEntry& e) {
                    RecordReader er(ev, epath, r.Error());
                    ReadSpawnEntry(er, e);
                    er.Finish();
                });
        s.Finish();
    });
    r.Check(!w.WavesData.empty(), "WavesData", "a wave needs at least one sub-wave");
    r.Int("AttackBuff", w.AttackBuff, 0);
    r.Int("HealthBuff", w.HealthBuff, 0);
    r.Int("WalkSpeedBuff", w.WalkSpeedBuff, 0);
    r.Int("CoinBuff", w.CoinBuff, 0);
    r.Enum("GearTypeSelection", w.GearTypeSelection, kGearSelectionTypeNames);
    r.Bool("AffordableCheck", w.AffordableCheck);
    r.Bool("SpawnHut", w.SpawnHut);
    r.Float("SpawnRate", w.SpawnRate, 0.0f, 600.0f);
}

void ReadMapArray(RecordReader& r, MapArray& m) {
    r.Text("mapName", m.mapName);
    r.Int("mapIndex", m.mapIndex, 0);
    r.Text("icon", m.icon);
    r.Object("mapData", [&](RecordReader& d) {
        d.Text("Bg", m.mapData.Bg);
        d.Text("sky", m.mapData.sky);
        d.Text("bottomBackground", m.mapData.bottomBackground);
        d.Text("path", m.mapData.path);
        d.Int("CoinBuff", m.mapData.CoinBuff, 0);
    });
    r.Text("HutSprite", m.HutSprite);
    r.IntArray("killsForPowerUps", m.killsForPowerUps, 0);
}

void ReadMap(RecordReader& r, Map& map) {
    r.Array("mapArray", map.mapArray, [&](const json& v, const std::string& path, MapArray& m) {
        RecordReader mr(v, path, r.Error());
        ReadMapArray(mr, m);
        mr.Finish();
    });
    r.Check(!map.mapArray.empty(), "mapArray", "the catalogue needs at least one map");
    for (std::size_t i = 0; i < map.mapArray.size() && r.Ok(); ++i) {
        if (map.mapArray[i].mapIndex != static_cast<int>(i)) {
            r.Fail(r.Path(fmt::format("mapArray[{}].mapIndex", i)),
                   fmt::format("is {}, expected its position {}", map.mapArray[i].mapIndex, i));
        }
    }
    r.Array("waveDatas", map.waveDatas, [&](const json& v, const std::string& path, WaveData& wd) {
        RecordReader wr(v, path, r.Error());
        wr.Array("waves", wd.waves, [&](const json& wv, const std::string& wpath, Wave& w) {
            RecordReader one(wv, wpath, r.Error());
            ReadWave(one, w);
            one.Finish();
        });
        wr.Check(!wd.waves.empty(), "waves", "a level needs at least one wave");
        wr.Finish();
    });
    r.Check(!map.waveDatas.empty(), "waveDatas", "the catalogue needs at least one level");
    r.Object("mapBuffData", [&](RecordReader& b) {
        b.Array("buffs", map.mapBuffData.buffs, [&](const json& v, const std::string& path, Buff& buff) {
            RecordReader br(v, path, r.Error());
            br.Float("Health", buff.Health, 0.0f);
            br.Float("Attack", buff.Attack, 0.0f);
            br.Finish();
        });
    });
    r.Float("GlobalCoinBuff", map.GlobalCoinBuff, 0.0f);
    r.Int("ExcludeLevelsUpTo", map.ExcludeLevelsUpTo, -1);
}

void ReadWeapon(RecordReader& r, WeaponData& w) {
    r.Enum("weaponType", w.weaponType, kWeaponTypeNames);
    r.Enum("weaponTier", w.weaponTier, kWeaponTierNames);
    r.TextArray("GearSprites", w.GearSprites);
    r.TextArray("BulletSprites", w.BulletSprites);
    r.Float("damageAmount", w.damageAmount, 0.0f);
    r.Float("ReloadCount", w.ReloadCount, 0.0f);
    r.Float("cooldownTime", w.cooldownTime, 0.0f);
    r.Int("bulletSpeed", w.bulletSpeed, 0);
    r.Int("Price", w.Price, 0);
    r.Float("ExtraStat", w.ExtraStat, 0.0f);
    r.Float("Knockback", w.Knockback, 0.0f);
    r.Text("upgradePartIcon", w.upgradePartIcon);
    r.Int("upgradePartsBase", w.upgradePartsBase);
    r.Int("baseUpgradePrice", w.baseUpgradePrice);
    r.Int("amount", w.amount);
    r.Int("MaxSpawnPerTurn", w.MaxSpawnPerTurn);
    r.Bool("interactable", w.interactable);
    r.Bool("isTrajectoryBullet", w.isTrajectoryBullet);
    r.Enum("bulletEffectType", w.bulletEffectType, kBulletEffectTypeNames);
    r.Bool("rotateBullet", w.rotateBullet);
    r.Enum("targetType", w.targetType, kTargetTypeNames);
    r.Float("UpgradeStep", w.UpgradeStep);
}

void ReadWeapons(RecordReader& r, WeaponsDataAll& all) {
    std::vector<WeaponData> list;
    r.Array("weapons", list, [&](const json& v, const std::string& path, WeaponData& w) {
        RecordReader wr(v, path, r.Error());
        wr.Check(v.is_object() && v.contains("weaponType"), "weaponType", "every weapon names its type");
        ReadWeapon(wr, w);
        wr.Finish();
    });
    // Each record goes to the slot of its type, so that lookups by type are direct.
    all.weapons.assign(kWeaponTypeNames.Count(), std::nullopt);
    for (std::size_t i = 0; i < list.size() && r.Ok(); ++i) {
        auto& slot = all.weapons[static_cast<std::size_t>(list[i].weaponType)];
        if (slot) {
            r.Fail(r.Path(fmt::format("weapons[{}].weaponType", i)),
                   fmt::format("'{}' appears twice", kWeaponTypeNames.Name(list[i].weaponType)));
        }
        slot = list[i];
    }
    r.EnumArray("defaultUnlocked", all.defaultUnlocked, kWeaponTypeNames);
    for (std::size_t i = 0; i < all.defaultUnlocked.size() && r.Ok(); ++i) {
        if (!all.GetWeaponData(all.defaultUnlocked[i])) {
            r.Fail(r.Path(fmt::format("defaultUnlocked[{}]", i)), "names a weapon without a record");
        }
    }
}

void ReadPerks(RecordReader& r, PerksDataAll& all) {
    r.Array("perks", all.perks, [&](const json& v, const std::string& path, PerkData& p) {
        RecordReader pr(v, path, r.Error());
        pr.Check(v.is_object() && v.contains("perkType"), "perkType", "every perk names its type");
        pr.Enum("perkType", p.perkType, kPerkTypeNames);
        pr.Text("GearSprite", p.GearSprite);
        pr.Text("icon", p.icon);
        pr.Int("Price", p.Price, 0);
        pr.Int("rarity", p.rarity);
        pr.Float("ReloadAmount", p.ReloadAmount, 0.0f);
        pr.Float("CoolDownTime", p.CoolDownTime, 0.0f);
        pr.Int("Amount", p.Amount);
        pr.Int("MaxSpawnPerTurn", p.MaxSpawnPerTurn);
        pr.Bool("interactable", p.interactable);
        pr.Float("duration", p.duration, 0.0f);
        pr.Bool("scaledBoost", p.scaledBoost);
        pr.Text("upgradePartIcon", p.upgradePartIcon);
        pr.Int("upgradePartsBase", p.upgradePartsBase);
        pr.Int("baseUpgradePrice", p.baseUpgradePrice);
        pr.Float("UpgradeStep", p.UpgradeStep);
        pr.Finish();
    });
    r.EnumArray("defaultUnlocked", all.defaultUnlocked, kPerkTypeNames);
}

// ------------------------------------------------------------------------------------------ files

enum class FileState { Read, Missing, Fault };

// Reads `file` into `doc`; a fault leaves its line in `fault`.
FileState ParseFile(const std::filesystem::path& file, json& doc, std::string& fault) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        fault = ContentFaultLine(file, {}, "missing file");
        return FileState::Missing;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        fault = ContentFaultLine(file, {}, "cannot be read");
        return FileState::Fault;
    }
    try {
        doc = json::parse(text.str());
    } catch (const json::exception& e) {
        // The library's message carries the line and column; the exception stays inside the loader.
        fault = ContentFaultLine(file, {}, std::string("malformed JSON: ") + e.what());
        return FileState::Fault;
    }
    return FileState::Read;
}

template <class T, class F>
bool ReadFile(const std::filesystem::path& file, T& out, F read, std::string& fault, bool optional = false,
              bool* present = nullptr) {
    json doc;
    const FileState state = ParseFile(file, doc, fault);
    if (present) *present = state != FileState::Missing;
    if (state == FileState::Missing && optional) {
        fault.clear();
        return true;
    }
    if (state != FileState::Read) return false;
    ContentError error;
    RecordReader reader(doc, "", error);
    if (reader.Ok()) read(reader, out);
    reader.Finish();
    if (error) {
        fault = ContentFaultLine(file, error.field, error.why);
        return false;
    }
    return true;
}

}  // namespace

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

bool ReadContentFiles(const std::filesystem::path& dir, ContentRecords& out, std::string& fault) {
    ContentRecords records;
    if (!ReadFile(dir / "gamedata.json", records.gameData, ReadGameData, fault)) return false;
    if (!ReadFile(dir / "weapons.json", records.weaponsDataAll, ReadWeapons, fault)) return false;
    if (!ReadFile(dir / "perks.json", records.perksDataAll, ReadPerks, fault)) return false;
    Map map;
    bool mapPresent = false;
    if (!ReadFile(dir / "levels" / "map.json", map, ReadMap, fault, true, &mapPresent)) return false;
    if (mapPresent) records.map = std::move(map);
    out = std::move(records);
    return true;
}

bool GameContent::Load(const std::filesystem::path& dir) {
    std::string fault;
    ContentRecords records;
    if (!ReadContentFiles(dir, records, fault)) {
        engine::Log::Error("{}", fault);
        return false;
    }
    dir_ = dir;
    records_ = std::move(records);
    return true;
}

void GameContent::Set(ContentRecords records) {
    records_ = std::move(records);
}

const Map* GameContent::FindAsset(std::string_view assetPath) const {
    if (assetPath != kMapAssetPath || !records_.map) return nullptr;
    return &*records_.map;
}

}  // namespace game

// GameContent: the authored records the game reads (tuning, level catalogue, weapons, perks, fighters,
// board layouts), loaded and validated once at start and shared read-only by every screen.
#pragma once

#include "engine/core/runtime.h"
#include "game/battle/catalogue.h"
#include "game/battle/catalogue_fighters.h"
#include "game/battle/map.h"
#include "game/board/board_layout_data.h"
#include "game/core/game_data.h"
#include "game/economy/powerup_definitions.h"
#include "game/economy/shop_data.h"
#include "game/progression/packet_composition.h"
#include "game/progression/progression_data.h"
#include "game/progression/skill_tree_data.h"
#include "game/retention/mission_data.h"
#include "game/retention/streak_data.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct ContentRecords {
    GameData gameData;
    std::optional<Map> map;  // always present after a load; tests may leave it out
    WeaponsDataAll weaponsDataAll;
    PerksDataAll perksDataAll;
    FighterCatalogue fighters;
    BoardLayoutsData boards;
    PowerupCatalogue powerups;
    ShopData shop;
    ProgressionData progression;
    PacketComposition packets;
    SkillTreeData skillTree;
    StreakData streak;
    MissionsData missions;
};

// The kinds of authored file, each read by its own part of the one record reader.
enum class ContentKind {
    GameData,
    Weapons,
    Perks,
    Fighters,
    Map,
    Settings,
    Boards,
    Powerups,
    Shop,
    Progression,
    Packets,
    SkillTree,
    Streak,
    Missions,
};
struct ContentFile {
    ContentKind kind;
    std::string_view path;  // inside the content folder
};
inline constexpr std::array<ContentFile, 14> kContentFiles{{
    {ContentKind::GameData, "gamedata.json"},
    {ContentKind::Weapons, "weapons.json"},
    {ContentKind::Perks, "perks.json"},
    {ContentKind::Fighters, "fighters.json"},
    {ContentKind::Map, "levels/map.json"},
    {ContentKind::Settings, "settings.json"},
    {ContentKind::Boards, "boards.json"},
    {ContentKind::Powerups, "powerups.json"},
    {ContentKind::Shop, "shop.json"},
    {ContentKind::Progression, "progression.json"},
    {ContentKind::Packets, "packets.json"},
    {ContentKind::SkillTree, "skill_tree.json"},
    {ContentKind::Streak, "streak.json"},
    {ContentKind::Missions, "missions.json"},
}};

class GameContent : public engine::Module {
public:
    static constexpr std::string_view kMapAssetPath = "LevelData/Map";

    explicit GameContent(engine::Runtime& runtime) : runtime_(runtime) {}

    // Reads and validates every file under `dir`, and the player's settings.json in the data folder. On
    // the first fault it logs one error line naming the file, the field and why, keeps what was loaded
    // before, and returns false.
    bool Load(const std::filesystem::path& dir);
    // For tests that author records in code.
    void Set(ContentRecords records);

    const std::filesystem::path& Dir() const { return dir_; }
    GameData& Data() { return records_.gameData; }
    const WeaponsDataAll& Weapons() const { return records_.weaponsDataAll; }
    const PerksDataAll& Perks() const { return records_.perksDataAll; }
    const FighterCatalogue& Fighters() const { return records_.fighters; }
    // Every board layout and the layout index of each level of the level catalogue.
    const BoardLayoutsData& Boards() const { return records_.boards; }
    // The powerup definitions every battle starts from.
    const PowerupCatalogue& Powerups() const { return records_.powerups; }
    // The first offer's candidates and the rare weapons of the gear shop.
    const ShopData& Shop() const { return records_.shop; }
    // The experience table, the level-up award and the stat prices.
    const ProgressionData& Progression() const { return records_.progression; }
    // What the cards of a reward packet are rolled from.
    const PacketComposition& Packets() const { return records_.packets; }
    // The skill tree of the home screen, rebuilt from its stored form.
    const SkillTreeData& SkillTree() const { return records_.skillTree; }
    // The days of the daily login streak.
    const StreakData& Streak() const { return records_.streak; }
    // The mission table and the daily missions' templates.
    const MissionsData& Missions() const { return records_.missions; }
    // The game's built-in asset lookup; only the level catalogue is found by path.
    const Map* FindAsset(std::string_view assetPath) const;

private:
    engine::Runtime& runtime_;
    std::filesystem::path dir_;
    ContentRecords records_;
};

// The one line of a failed load: "Content: <file>: field '<field>': <why>" or "Content: <file>: <why>".
std::string ContentFaultLine(const std::filesystem::path& file, std::string_view field, std::string_view why);

// One content file's text read into `out` by its kind (the settings kind is only checked). Checks the
// file's own fields and references inside it; `field` and `why` name the first fault. Never throws.
bool ReadContentText(ContentKind kind, std::string_view text, ContentRecords& out, std::string& field,
                     std::string& why, std::vector<std::string>* requiredSeen = nullptr);
// The references between files (shop and default items, deck, enemies of the waves, first offer, a board
// for every level and the records of the boards' configured gears).
bool CheckContentReferences(const ContentRecords& records, std::string& file, std::string& field,
                            std::string& why);
// Reads every content file under `dir`; false with `fault` set to the one line to log. Never throws.
bool ReadContentFiles(const std::filesystem::path& dir, ContentRecords& out, std::string& fault);

}  // namespace game

// GameContent: the authored records the game reads (tuning, level catalogue, weapons, perks), loaded
// and validated once at start and shared read-only by every screen.
#pragma once

#include "engine/core/runtime.h"
#include "game/battle/catalogue.h"
#include "game/battle/map.h"
#include "game/core/game_data.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct ContentRecords {
    GameData gameData;
    std::optional<Map> map;  // absent when levels/map.json is missing: start-up reports it and goes on
    WeaponsDataAll weaponsDataAll;
    PerksDataAll perksDataAll;
};

class GameContent : public engine::Module {
public:
    static constexpr std::string_view kMapAssetPath = "LevelData/Map";

    explicit GameContent(engine::Runtime&) {}

    // Reads and validates every file under `dir`. On the first fault it logs one error line naming the
    // file, the field and why, keeps what was loaded before, and returns false.
    bool Load(const std::filesystem::path& dir);
    // For tests that author records in code.
    void Set(ContentRecords records);

    const std::filesystem::path& Dir() const { return dir_; }
    GameData& Data() { return records_.gameData; }
    const WeaponsDataAll& Weapons() const { return records_.weaponsDataAll; }
    const PerksDataAll& Perks() const { return records_.perksDataAll; }
    // The game's built-in asset lookup; only the level catalogue is found by path.
    const Map* FindAsset(std::string_view assetPath) const;

private:
    std::filesystem::path dir_;
    ContentRecords records_;
};

// The one line of a failed load: "<file>: field '<field>': <why>" or "<file>: <why>".
std::string ContentFaultLine(const std::filesystem::path& file, std::string_view field, std::string_view why);

// Reads every content file under `dir`; false with `fault` set to the one line to log. Never throws.
bool ReadContentFiles(const std::filesystem::path& dir, ContentRecords& out, std::string& fault);

}  // namespace game

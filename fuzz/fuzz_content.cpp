// Arbitrary bytes as an authored content file of any kind (or the settings): the one reader the game
// starts with must never crash, and whatever it accepts must hold the invariants the game relies on.
// The first byte picks the kind, so the seed corpus is the real files each behind a digit '0'..'5'.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "game/content/game_content.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);  // every refused input logs a line
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    using game::ContentKind;
    const auto kind = game::kContentFiles[data[0] % game::kContentFiles.size()].kind;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    game::ContentRecords records;
    std::string field, why;
    if (!game::ReadContentText(kind, text, records, field, why)) {
        if (why.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    // Accepted catalogues are dense: the game indexes them by type.
    if (kind == ContentKind::Weapons) {
        if (records.weaponsDataAll.weapons.size() != game::kWeaponTypeNames.Count()) __builtin_trap();
        for (std::size_t i = 0; i < records.weaponsDataAll.weapons.size(); ++i) {
            const auto& w = records.weaponsDataAll.weapons[i];
            if (!w || static_cast<std::size_t>(w->weaponType) != i || w->GearSprites.empty())
                __builtin_trap();
        }
    }
    if (kind == ContentKind::Perks) {
        const auto& perks = records.perksDataAll.perks;
        if (perks.size() != game::kPerkTypeNames.Count()) __builtin_trap();
        for (std::size_t i = 0; i < perks.size(); ++i) {
            if (static_cast<std::size_t>(perks[i].perkType) != i || perks[i].Amount < 1) __builtin_trap();
        }
    }
    if (kind == ContentKind::Fighters) {
        for (std::size_t i = 0; i < records.fighters.enemyItems.size(); ++i) {
            if (static_cast<std::size_t>(records.fighters.enemyItems[i].characterType) != i) __builtin_trap();
        }
    }
    if (kind == ContentKind::Map &&
        (!records.map || records.map->mapArray.empty() || records.map->waveDatas.empty()))
        __builtin_trap();
    // The references between files are checked against the defaults of the others; never a crash.
    std::string file;
    game::CheckContentReferences(records, file, field, why);
    return 0;
}

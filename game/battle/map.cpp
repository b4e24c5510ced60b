/*
 * Finds catalogue records by fighter type or by index, with a defined answer for a bad key: null
 * for a type without a field, the nearest entry for an index out of range, and a default for an
 * empty table. The const and mutable getters share one switch through the templates, so a new type
 * is added in a single place.
 */
#include "game/battle/map.h"

#include "game/core/init.h"

#include <algorithm>

namespace game {

namespace {

// Set and T are both const or both mutable, which lets one body serve both getters. T can't be
// deduced from the arguments, so callers name it.
template <class Set, class T>
T* SkinField(Set& s, CharacterType type) {
    switch (type) {
        case CharacterType::Melee:
            return &s.Melee;
        case CharacterType::Shooter:
            return &s.Shooter;
        case CharacterType::MeleeMid:
            return &s.MeleeMid;
        case CharacterType::ShooterMid:
            return &s.ShooterMid;
        case CharacterType::BossMelee:
            return &s.BossMelee;
        case CharacterType::BossArcher:
            return &s.BossArcher;
        case CharacterType::MegaBoss:
            return &s.MegaBoss;
        case CharacterType::MegaBossArcher:
            return &s.MegaBossArcher;
        case CharacterType::FlyingTroop:
            return &s.FlyingTroop;
        default:
            return nullptr;
    }
}

template <class Set, class T>
T* ItemField(Set& s, CharacterType type) {
    // The hut has a record but no skin, so it is handled here and falls to null in SkinField.
    if (type == CharacterType::SpawnerHut) return &s.SpawnerHut;
    return SkinField<Set, T>(s, type);
}

}  // namespace

const SkinData* LevelSkinData::Get(CharacterType type) const {
    return SkinField<const LevelSkinData, const SkinData>(*this, type);
}
SkinData* LevelSkinData::Get(CharacterType type) {
    return SkinField<LevelSkinData, SkinData>(*this, type);
}

const ItemData* EnemyItemSet::Get(CharacterType type) const {
    return ItemField<const EnemyItemSet, const ItemData>(*this, type);
}
ItemData* EnemyItemSet::Get(CharacterType type) {
    return ItemField<EnemyItemSet, ItemData>(*this, type);
}

EnemyItemSet EnemyItemSet::From(const FighterCatalogue& fighters) {
    EnemyItemSet set;
    for (std::size_t i = 0; i < kCharacterTypeNames.Count(); ++i) {
        const auto type = static_cast<CharacterType>(i);
        const ItemData* record = fighters.Get(type);
        ItemData* field = set.Get(type);
        // Either side may be null: the catalogue may lack the type, or the set may have no field
        // for it. Then nothing is copied and the default stays.
        if (record && field) *field = *record;
    }
    return set;
}

Buff MapBuffData::GetBuff(int index) const {
    if (buffs.empty()) return Buff{};
    const int last = static_cast<int>(buffs.size()) - 1;
    // With three buffs, index 7 gives the last and -1 the first. The empty case has to return
    // earlier, as last would be -1 and clamp needs its low bound not above its high one.
    return buffs[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

const MapArray& Map::GetCurrentMapArray() const {
    // Static because the function returns a reference, which must outlive the call.
    static const MapArray kEmpty{};
    if (mapArray.empty()) return kEmpty;
    const int last = static_cast<int>(mapArray.size()) - 1;
    // The current map id is read only while Init exists; otherwise the first map is used.
    const int current = Init::instance() ? Init::CurrentMapId() : 0;
    return mapArray[static_cast<std::size_t>(std::clamp(current, 0, last))];
}

void Map::AutoDataCopy() {
    // Overwrites four records only: 5 for the three melee types, 10 for Shooter; the others keep
    // their values.
    enemyItems.Melee.buffsAndParams.DetectionRadius = 5.0f;
    enemyItems.MeleeMid.buffsAndParams.DetectionRadius = 5.0f;
    enemyItems.BossMelee.buffsAndParams.DetectionRadius = 5.0f;
    enemyItems.Shooter.buffsAndParams.DetectionRadius = 10.0f;
}

}  // namespace game

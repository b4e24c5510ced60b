// GearSelectorManager: rolls the three gears the shop offers, by the tutorial queue, the first-time
// rule or the current wave's gear rule, biased towards what the battle balance can pay for.
#pragma once

#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "game/battle/wave_data.h"
#include "game/board/gear_catalogue.h"
#include "game/core/singleton.h"

#include <optional>
#include <span>
#include <vector>

namespace game {

class WaveManager;

// A place in one of the catalogue lists: `allGearData` for weapons, `NumberGearData` for numbers,
// `PerkGearData` for perks (where the index past the last perk is the motor).
struct GearIndexEntry {
    GearType gearType = GearType::Number;
    int index = 0;
    bool operator==(const GearIndexEntry&) const = default;
};

struct TutorialGearDefinition {
    GearType gearType = GearType::Number;
    int index = 0;
    bool operator==(const TutorialGearDefinition&) const = default;
};

class GearSelectorManager : public Singleton<GearSelectorManager> {
public:
    static constexpr int kOfferSize = 3;
    // Without the affordable flag, this share of picks keeps to what the balance pays for.
    static constexpr float kAffordableBias = 0.6f;
    static constexpr int kDefaultFirstRollPriceClamp = 20;
    // Only the three smallest number gears (1, 2 and 4) come in a mixed roll.
    static constexpr int kMixedNumberLevelBelow = 5;
    // Weights of the mixed roll's kinds and of the no-weapon roll's.
    static constexpr int kMixNumbers = 70, kMixPerks = 15, kMixWeapons = 10, kMixRares = 5;
    static constexpr int kNoWeaponNumbers = 70, kNoWeaponPerks = 30;
    // The first-time roll's third card: a weapon below this draw, a perk below the next, else a number.
    static constexpr float kFirstRollWeaponBelow = 0.3f, kFirstRollPerkBelow = 0.6f;

    engine::Ref<GearCatalogue> catalogue;  // the battle's records; GearCatalogue::Instance() when unset
    engine::Ref<WaveManager> waveManager;  // the battle's waves; the session's when unset
    std::vector<int> RareWeaponIndices;
    std::vector<GearData> RareWeaponsData;
    std::vector<GearIndexEntry> firstTimePool;
    std::optional<std::vector<TutorialGearDefinition>> tutorialGears;
    std::vector<std::vector<TutorialGearDefinition>> queuedTutorialRolls;
    int nextQueuedRollIndex = 0;
    bool firstTimeDone = false;
    bool ForceFirstTimeRoll = false;
    // The generators of the rolls: the first-time roll draws from its own. Both are the runtime's
    // battle streams unless a test puts its own in.
    engine::Random* random = nullptr;
    engine::Random* firstTimeRandom = nullptr;

    GearSelectorManager() = default;
    GearSelectorManager(std::vector<int> rareWeaponIndices, std::vector<GearIndexEntry> pool)
        : RareWeaponIndices(std::move(rareWeaponIndices)), firstTimePool(std::move(pool)) {}

    void OnCreate() override;

    // Builds the catalogue lists and the rare entries from the weapon and perk records.
    void DefineAllGears();
    std::vector<GearData> GetGearRollForCurrentWave(float coins, bool first, bool reroll);
    void MarkFirstTimeDone();
    void QueueTutorialRoll(const std::vector<TutorialGearDefinition>& defs);
    void ClearQueuedTutorialRolls();
    void SetTutorialGears(std::vector<TutorialGearDefinition> defs) { tutorialGears = std::move(defs); }
    void ClearTutorialGears() { tutorialGears.reset(); }
    bool TutorialInitialized() const { return tutorialGears && !tutorialGears->empty(); }

    bool IsWeaponAvailableForRoll(WeaponType type) const;
    void UnlockNextWeapon() const;
    int UnlockedWeaponCount() const;

    // The record an offered gear counts its purchases on: the catalogue entry of its weapon, number
    // value or perk (a rare entry counts on its weapon's). None when the catalogue has none.
    GearData* CountingRecord(const GearData& entry) const;
    // What buying the entry costs now: the counting record's current price. The card shows it and the
    // drop charges it, so a rare card and the second card of a twice-offered number never show a
    // stale price.
    int OfferPrice(const GearData& entry) const;
    // Whether the entry can still be bought: its counting record is under its purchase cap.
    bool OfferAvailable(const GearData& entry) const;

private:
    using Pool = std::vector<GearData*>;

    GearCatalogue* Catalogue() const;
    void BuildRareEntries();
    const Wave* CurrentWave() const;
    engine::Random& Rng();
    engine::Random& FirstRng();
    bool Affordable(const GearData* e, float coins) const;
    Pool AffordablePart(const Pool& pool, float coins) const;
    GearData* PickFromPool(const Pool& pool, float coins, bool affordable, engine::Random& rng);

    Pool AvailableWeapons() const;
    Pool AvailableRares();
    Pool AvailablePerks(std::optional<int> priceClamp = std::nullopt) const;
    Pool AvailableNumbers(std::optional<int> priceClamp = std::nullopt, int levelBelow = 0) const;

    Pool BuildFirstTimeRoll(float coins);
    void FillToThreeFirstRoll(Pool& list, float coins, int priceClamp, engine::Random& rng);
    Pool RollMixed(float coins, bool affordable);
    Pool RollNoWeapon(float coins, bool affordable);
    // One kind of gear drawn by its weight among the kinds with entries left, until the offer is full.
    struct WeightedPool {
        Pool* pool;
        int weight;
        bool repeats;  // a pick stays in the pool: the same entry may come again in this roll
    };
    Pool RollWeighted(std::span<const WeightedPool> kinds, float coins, bool affordable);
    Pool RollWeaponMix(float coins, bool affordable);
    Pool PickWeaponsFromPool(const Pool& pool, float coins, bool affordable);
    void FinalizeRoll(Pool& list) const;
    std::vector<GearData> ConvertDefsToGears(const std::vector<TutorialGearDefinition>& defs) const;
    static std::vector<GearData> Copies(const Pool& pool);
};

}  // namespace game

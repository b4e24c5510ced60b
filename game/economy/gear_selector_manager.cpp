/*
 * Builds the gear offer for the current wave. GetGearRollForCurrentWave tries its sources in
 * order: a queued tutorial list, the standing tutorial list, the first-time roll, then the wave's
 * own rule. The rolled paths gather pools of pointers to available records, draw from them by
 * chance and by the player's coins, and return copies, so the caller holds no pointer into the
 * lists. Price and availability are read from the catalogue's counting record where there is one,
 * not from the entry on offer. The rare entries are this object's own copies and must be built
 * before a roll can offer them.
 */
#include "game/economy/gear_selector_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/battle/wave_manager.h"
#include "game/board/drag_manager.h"
#include "game/core/game_manager.h"
#include "game/retention/mission_tutorials.h"

#include <algorithm>
#include <span>

namespace game {

namespace {
using Pool = std::vector<GearData*>;

// Compares addresses, so two records with equal contents still count as different entries.
bool Contains(const Pool& pool, const GearData* e) {
    return std::find(pool.begin(), pool.end(), e) != pool.end();
}
// Does nothing when the entry is absent, so one pick can be struck from several pools without
// checking each.
void Remove(Pool& pool, const GearData* e) {
    std::erase(pool, e);
}
void AppendUnique(Pool& pool, GearData* e) {
    if (!Contains(pool, e)) pool.push_back(e);
}
template <class T>
T* At(std::vector<T>& list, int index) {
    // An index outside the list gives null, which the callers treat as no gear.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}
// The tutorials' step flag lives with the drop restriction they drive.
bool TutorialStepPlaying() {
    const DragManager* drags = DragManager::Instance();
    return drags && drags->tutorialDrop.TutorialPlaying;
}
}  // namespace

void GearSelectorManager::OnCreate() {
    // A generator that is already set is kept. The two kinds of roll draw from separately named
    // ones, so a first-time roll does not shift the sequence of the ordinary rolls.
    if (!random) random = &GetRuntime().Rng("gear roll");
    if (!firstTimeRandom) firstTimeRandom = &GetRuntime().Rng("first gear roll");
    // The catalogue built its own lists when it was made; only the rare entries are the roll's.
    GearCatalogue* lists = Catalogue();
    // An empty gear list means the catalogue still has to be defined; that path builds the rare
    // entries too.
    if (lists && lists->allGearData.empty()) {
        DefineAllGears();
    } else {
        BuildRareEntries();
    }
}

GearCatalogue* GearSelectorManager::Catalogue() const {
    // A catalogue assigned to this object wins over the shared instance.
    if (GearCatalogue* own = catalogue.Get()) return own;
    return GearCatalogue::Instance();
}

// Prefers the assigned wave manager, then the game manager's. Null means no wave is known, and the
// roll then uses the no-weapon rule without the strict price check.
const Wave* GearSelectorManager::CurrentWave() const {
    const WaveManager* waves = waveManager.Get();
    if (!waves) {
        if (const GameManager* gm = GameManager::Instance()) waves = gm->waveManager.Get();
    }
    return waves ? waves->GetCurrentWave() : nullptr;
}

engine::Random& GearSelectorManager::Rng() {
    // Fetched here as well, so a roll requested before OnCreate still has a generator.
    if (!random) random = &GetRuntime().Rng("gear roll");
    return *random;
}

engine::Random& GearSelectorManager::FirstRng() {
    if (!firstTimeRandom) firstTimeRandom = &GetRuntime().Rng("first gear roll");
    return *firstTimeRandom;
}

// ------------------------------------------------------------------------------------------ catalogue

void GearSelectorManager::DefineAllGears() {
    GearCatalogue* lists = Catalogue();
    if (!lists || !lists->weaponsDataAll || !lists->perksDataAll) {
        engine::Log::Warning("Assign WeaponsDataAll & PerksDataAll in inspector.");
        return;
    }
    // The lists come first, because the rare entries are copied from their weapon records.
    lists->DefineAllGears();
    BuildRareEntries();
}

void GearSelectorManager::BuildRareEntries() {
    // Emptied first so that a rebuild does not double the entries. Pointers into this vector end
    // here, so no pool of rares may be held across a rebuild.
    RareWeaponsData.clear();
    GearCatalogue* lists = Catalogue();
    if (!lists || !lists->weaponsDataAll) return;
    const auto& weapons = lists->weaponsDataAll->weapons;
    for (const int index : RareWeaponIndices) {
        if (index < 0 || index >= static_cast<int>(weapons.size())) continue;
        // One index serves as weapon type and as position in the weapons list, so the two orders
        // have to agree.
        if (const GearData* entry = lists->WeaponRecord(static_cast<WeaponType>(index));
            entry && weapons[static_cast<std::size_t>(index)]) {
            GearData rare = *entry;
            // The copy starts from store level zero, whatever level the ordinary record has
            // reached.
            rare.StoreLevel = 0;
            RareWeaponsData.push_back(rare);
        }
    }
}

// Leads from an offered entry, which may be a copy, to the catalogue record that its price and
// availability are read from. On null the callers fall back to the entry itself.
GearData* GearSelectorManager::CountingRecord(const GearData& entry) const {
    GearCatalogue* lists = Catalogue();
    if (!lists) return nullptr;
    switch (entry.type) {
        case GearType::Weapon:
            return lists->WeaponRecord(entry.WeaponType);
        case GearType::Perk:
            return lists->PerkRecord(entry.PerkType);
        case GearType::Number: {
            // Only positive powers of two have a record. Their single set bit makes the test zero,
            // as in 8 & 7, while 6 & 5 gives 4 and is turned away.
            if (entry.Level <= 0 || (entry.Level & (entry.Level - 1)) != 0) return nullptr;
            int index = 0;
            // Counts the halvings down to 1: level 8 goes to 4, 2, 1, which gives index 3, and
            // level 1 gives index 0.
            for (int v = entry.Level; v > 1; v >>= 1) ++index;
            return lists->NumberRecord(index);
        }
        case GearType::Trigger:
            // The trigger counts on the last record of the perk list, so a record appended after
            // it would take over its price and availability.
            return lists->PerkGearData.empty() ? nullptr : &lists->PerkGearData.back();
        case GearType::None:
            break;
    }
    return nullptr;
}

int GearSelectorManager::OfferPrice(const GearData& entry) const {
    const GearData* record = CountingRecord(entry);
    return record ? record->CurrentPrice() : entry.CurrentPrice();
}

bool GearSelectorManager::OfferAvailable(const GearData& entry) const {
    const GearData* record = CountingRecord(entry);
    return record ? record->IsAvl() : entry.IsAvl();
}

bool GearSelectorManager::IsWeaponAvailableForRoll(WeaponType type) const {
    const GearCatalogue* lists = Catalogue();
    // An unlocked weapon that has no data entry is still kept out of the roll.
    return lists && lists->weaponsDataAll && WeaponsDataAll::IsWeaponUnlocked(type) &&
           lists->weaponsDataAll->GetWeaponData(type) != nullptr;
}

void GearSelectorManager::UnlockNextWeapon() const {
    const GearCatalogue* lists = Catalogue();
    if (!lists || !lists->weaponsDataAll) return;
    for (const auto& weapon : lists->weaponsDataAll->weapons) {
        // List order is unlock order. Empty slots are passed over, and one call unlocks at most
        // one weapon; when none is locked, nothing happens.
        if (weapon && !WeaponsDataAll::IsWeaponUnlocked(weapon->weaponType)) {
            WeaponsDataAll::UnlockWeapon(weapon->weaponType);
            return;
        }
    }
}

int GearSelectorManager::UnlockedWeaponCount() const {
    const GearCatalogue* lists = Catalogue();
    return lists && lists->weaponsDataAll ? lists->weaponsDataAll->CountUnlocked() : 0;
}

// ------------------------------------------------------------------------------------------ tutorials

void GearSelectorManager::MarkFirstTimeDone() {
    firstTimeDone = true;
    // The forced flag sets off the first-time roll even when firstTimeDone is true, so both have
    // to change together.
    ForceFirstTimeRoll = false;
}

void GearSelectorManager::QueueTutorialRoll(const std::vector<TutorialGearDefinition>& defs) {
    // An empty list would use up a turn in the queue and produce an empty offer.
    if (!defs.empty()) queuedTutorialRolls.push_back(defs);
}

void GearSelectorManager::ClearQueuedTutorialRolls() {
    queuedTutorialRolls.clear();
    // The index goes back with the list: left at 2, it would skip the first two lists queued
    // afterwards.
    nextQueuedRollIndex = 0;
}

std::vector<GearData> GearSelectorManager::ConvertDefsToGears(
    const std::vector<TutorialGearDefinition>& defs) const {
    std::vector<GearData> out;
    GearCatalogue* lists = Catalogue();
    GearData empty;
    empty.type = GearType::None;
    for (std::size_t i = 0; i < defs.size() && i < static_cast<std::size_t>(kOfferSize); ++i) {
        const GearData* found = nullptr;
        if (lists) {
            switch (defs[i].gearType) {
                case GearType::Weapon:
                    found = At(lists->allGearData, defs[i].index);
                    break;
                case GearType::Number:
                    found = At(lists->NumberGearData, defs[i].index);
                    break;
                case GearType::Perk:
                    found = At(lists->PerkGearData, defs[i].index);
                    break;
                default:
                    break;
            }
        }
        // An unknown type or a bad index still takes its place as a None entry, so the definitions
        // after it keep their slots.
        out.push_back(found ? *found : empty);
    }
    return out;
}

// ------------------------------------------------------------------------------------------ pools

bool GearSelectorManager::Affordable(const GearData* e, float coins) const {
    return static_cast<float>(OfferPrice(*e)) <= coins;
}

Pool GearSelectorManager::AffordablePart(const Pool& pool, float coins) const {
    Pool out;
    for (GearData* e : pool) {
        if (Affordable(e, coins)) out.push_back(e);
    }
    return out;
}

GearData* GearSelectorManager::PickFromPool(const Pool& pool, float coins, bool affordable,
                                            engine::Random& rng) {
    if (pool.empty()) return nullptr;
    const Pool cheap = AffordablePart(pool, coins);
    // With something affordable in the pool, the strict flag keeps the draw to that part, and
    // otherwise chance does so at the rate of kAffordableBias. The random value is consumed only
    // when the first two tests leave the matter open, so reordering them changes the picks of a
    // seeded run.
    const bool keepToCheap = !cheap.empty() && (affordable || rng.Value() < kAffordableBias);
    const Pool& from = keepToCheap ? cheap : pool;
    // Relies on Range leaving out its upper bound: four entries give indices 0 to 3.
    return from[static_cast<std::size_t>(rng.Range(0, static_cast<int>(from.size())))];
}

Pool GearSelectorManager::AvailableWeapons() const {
    Pool out;
    if (GearCatalogue* lists = Catalogue()) {
        // Taken by reference, because the pool keeps addresses of the catalogue's own records;
        // they hold only while the list is not resized.
        for (GearData& e : lists->allGearData) {
            if (e.type == GearType::Weapon && OfferAvailable(e) && IsWeaponAvailableForRoll(e.WeaponType))
                out.push_back(&e);
        }
    }
    return out;
}

Pool GearSelectorManager::AvailableRares() {
    Pool out;
    // Rares are offered whether or not their weapon is unlocked.
    for (GearData& e : RareWeaponsData) {
        if (OfferAvailable(e)) out.push_back(&e);
    }
    return out;
}

Pool GearSelectorManager::AvailablePerks(std::optional<int> priceClamp) const {
    Pool out;
    if (GearCatalogue* lists = Catalogue()) {
        for (GearData& e : lists->PerkGearData) {
            // The type test leaves out other records in this list, such as the trigger's, which
            // CountingRecord takes from its end.
            if (e.type != GearType::Perk || !OfferAvailable(e) || !PerksDataAll::IsPerkUnlocked(e.PerkType))
                continue;
            if (priceClamp && OfferPrice(e) > *priceClamp) continue;
            out.push_back(&e);
        }
    }
    return out;
}

Pool GearSelectorManager::AvailableNumbers(std::optional<int> priceClamp, int levelBelow) const {
    Pool out;
    if (GearCatalogue* lists = Catalogue()) {
        for (GearData& e : lists->NumberGearData) {
            if (!OfferAvailable(e)) continue;
            if (priceClamp && OfferPrice(e) > *priceClamp) continue;
            // A limit of zero is no limit. With a limit of 8, levels 1, 2 and 4 pass and 8 does
            // not.
            if (levelBelow > 0 && e.Level >= levelBelow) continue;
            out.push_back(&e);
        }
    }
    return out;
}

// ------------------------------------------------------------------------------------------ the roll

std::vector<GearData> GearSelectorManager::GetGearRollForCurrentWave(float coins, bool first, bool reroll) {
    // A queued list waits while a tutorial step is playing or no mission tutorials exist; the roll
    // then goes on to the other sources. Each list serves one call.
    if (nextQueuedRollIndex < static_cast<int>(queuedTutorialRolls.size()) && MissionTutorials::Instance() &&
        !TutorialStepPlaying()) {
        const auto& defs = queuedTutorialRolls[static_cast<std::size_t>(nextQueuedRollIndex)];
        ++nextQueuedRollIndex;
        return ConvertDefsToGears(defs);
    }
    if (tutorialGears && !tutorialGears->empty()) return ConvertDefsToGears(*tutorialGears);
    if (((first && !firstTimeDone) || ForceFirstTimeRoll) && !firstTimePool.empty()) {
        // A forced roll leaves firstTimeDone alone and repeats for as long as the flag stays set.
        if (!ForceFirstTimeRoll) firstTimeDone = true;
        return Copies(BuildFirstTimeRoll(coins));
    }
    const Wave* wave = CurrentWave();
    const GearSelectionType rule = wave ? wave->GearTypeSelection : GearSelectionType::RandomNoWeapon;
    const bool affordable = wave ? wave->AffordableCheck : false;
    // Under the strict price check, a reroll with no affordable rare, or no rare at all, widens to
    // ordinary weapons instead of showing rares out of reach.
    if (reroll && rule == GearSelectionType::WeaponRare && affordable) {
        const Pool rares = AvailableRares();
        if (AffordablePart(rares, coins).empty()) return Copies(RollWeaponMix(coins, affordable));
    }
    switch (rule) {
        case GearSelectionType::Mix:
            return Copies(RollMixed(coins, affordable));
        case GearSelectionType::WeaponMix:
            return Copies(RollWeaponMix(coins, affordable));
        case GearSelectionType::WeaponRare:
            // Kept in pick order.
            return Copies(PickWeaponsFromPool(AvailableRares(), coins, affordable));
        case GearSelectionType::RandomNoWeapon:
            break;
    }
    return Copies(RollNoWeapon(coins, affordable));
}

// Sorts the configured entries into weapons, perks and numbers, refills a kind that came out empty
// from the general pools, then fills the slots one at a time without repeats.
Pool GearSelectorManager::BuildFirstTimeRoll(float coins) {
    const GameManager* gm = GameManager::Instance();
    const int clamp = gm && gm->gamedata ? gm->gamedata->firstRollPriceClamp : kDefaultFirstRollPriceClamp;
    engine::Random& rng = FirstRng();
    Pool w, p, n;
    if (GearCatalogue* lists = Catalogue()) {
        for (const GearIndexEntry& entry : firstTimePool) {
            GearData* e = nullptr;
            switch (entry.gearType) {
                case GearType::Perk:
                    e = At(lists->PerkGearData, entry.index);
                    if (e && (e->type != GearType::Perk || !PerksDataAll::IsPerkUnlocked(e->PerkType)))
                        e = nullptr;
                    break;
                case GearType::Number:
                    e = At(lists->NumberGearData, entry.index);
                    break;
                case GearType::Weapon:
                    e = At(lists->allGearData, entry.index);
                    if (e && !IsWeaponAvailableForRoll(e->WeaponType)) e = nullptr;
                    break;
                default:
                    break;
            }
            if (!e || !OfferAvailable(*e)) continue;
            // Weapons are exempt from the price clamp; perks and numbers above it are dropped.
            if (e->type == GearType::Weapon) {
                // An entry configured twice goes in once, so it gains no extra chance.
                AppendUnique(w, e);
            } else if (OfferPrice(*e) <= clamp) {
                AppendUnique(e->type == GearType::Perk ? p : n, e);
            }
        }
    }
    // Only a kind with no entry left is refilled, so a single configured weapon is enough to keep
    // the general weapon pool out of the slot draws.
    if (w.empty()) w = AvailableWeapons();
    if (p.empty()) p = AvailablePerks(clamp);
    if (n.empty()) n = AvailableNumbers(clamp);
    Pool aw = AffordablePart(w, coins), ap = AffordablePart(p, coins), an = AffordablePart(n, coins);
    Pool all = w;
    all.insert(all.end(), p.begin(), p.end());
    all.insert(all.end(), n.begin(), n.end());

    Pool offer;
    for (int slot = 0; slot < kOfferSize; ++slot) {
        // Drawn for each slot although only slot 2 looks at it; moving it inside the test would
        // shift the later picks of a seeded run.
        const float d = rng.Value();
        Pool* full = &w;
        Pool* cheap = &aw;
        // Slots 0 and 1 start from weapons. In slot 2 a low draw does too, a draw from
        // kFirstRollWeaponBelow up to kFirstRollPerkBelow turns to perks, and a higher one to
        // numbers.
        if (slot == 2 && d >= kFirstRollWeaponBelow) {
            const bool perk = d < kFirstRollPerkBelow;
            full = perk ? &p : &n;
            cheap = perk ? &ap : &an;
        }
        // Falls back from the affordable entries of the kind to the whole kind, then to whatever
        // remains of the other kinds.
        const Pool* pool = !cheap->empty() ? cheap : !full->empty() ? full : !all.empty() ? &all : nullptr;
        if (!pool) continue;
        GearData* pick = PickFromPool(*pool, coins, true, rng);
        if (!pick) continue;
        offer.push_back(pick);
        // Struck from all seven lists, or a later slot could find the same entry again through
        // another of them.
        for (Pool* list : {&w, &p, &n, &aw, &ap, &an, &all}) Remove(*list, pick);
    }
    if (static_cast<int>(offer.size()) < kOfferSize) FillToThreeFirstRoll(offer, coins, clamp, rng);
    FinalizeRoll(offer);
    return offer;
}

void GearSelectorManager::FillToThreeFirstRoll(Pool& list, float coins, int priceClamp, engine::Random& rng) {
    Pool u;
    // Draws on the general pools rather than the configured ones, less what the offer already
    // holds.
    for (const Pool& part : {AvailableWeapons(), AvailablePerks(priceClamp), AvailableNumbers(priceClamp)}) {
        for (GearData* e : part) {
            if (!Contains(list, e)) AppendUnique(u, e);
        }
    }
    Pool au = AffordablePart(u, coins);
    while (static_cast<int>(list.size()) < kOfferSize && !u.empty()) {
        GearData* pick = PickFromPool(!au.empty() ? au : u, coins, true, rng);
        if (!pick) break;
        list.push_back(pick);
        Remove(u, pick);
        Remove(au, pick);
    }
}

Pool GearSelectorManager::RollMixed(float coins, bool affordable) {
    Pool numbers = AvailableNumbers(std::nullopt, kMixedNumberLevelBelow);
    Pool perks = AvailablePerks();
    Pool weapons = AvailableWeapons();
    Pool rares = AvailableRares();
    // Numbers alone are marked as repeating, so one number can fill several slots, while the other
    // kinds lose each entry once it is picked.
    const WeightedPool kinds[] = {{&numbers, kMixNumbers, true},
                                  {&perks, kMixPerks, false},
                                  {&weapons, kMixWeapons, false},
                                  {&rares, kMixRares, false}};
    return RollWeighted(kinds, coins, affordable);
}

Pool GearSelectorManager::RollNoWeapon(float coins, bool affordable) {
    Pool numbers = AvailableNumbers();
    Pool perks = AvailablePerks();
    const WeightedPool kinds[] = {{&numbers, kNoWeaponNumbers, false}, {&perks, kNoWeaponPerks, false}};
    return RollWeighted(kinds, coins, affordable);
}

Pool GearSelectorManager::RollWeighted(std::span<const WeightedPool> kinds, float coins, bool affordable) {
    Pool offer;
    engine::Random& rng = Rng();
    while (static_cast<int>(offer.size()) < kOfferSize) {
        int total = 0;
        // A kind with an empty pool gives up its weight, so the remaining kinds share the whole
        // draw in proportion.
        for (const WeightedPool& k : kinds) total += k.pool->empty() ? 0 : k.weight;
        // Reached when the pools run dry; the offer then stays shorter than kOfferSize.
        if (total == 0) break;
        const int r = rng.Range(0, total);
        int sum = 0;
        for (const WeightedPool& k : kinds) {
            if (k.pool->empty()) continue;
            sum += k.weight;
            // Finds the first running sum above r. With weights of 50, 30 and 20 the sums are 50,
            // 80 and 100, so r = 49 takes the first kind and r = 50 the second.
            if (sum <= r) continue;
            // Cannot be null here, because empty pools were passed over and PickFromPool returns
            // null only for those.
            GearData* pick = PickFromPool(*k.pool, coins, affordable, rng);
            offer.push_back(pick);
            if (!k.repeats) Remove(*k.pool, pick);
            break;
        }
    }
    FinalizeRoll(offer);
    return offer;
}

Pool GearSelectorManager::RollWeaponMix(float coins, bool affordable) {
    Pool pool = AvailableWeapons();
    const Pool rares = AvailableRares();
    // Both sorts share one pool without weights, so the odds follow how many entries each has.
    pool.insert(pool.end(), rares.begin(), rares.end());
    Pool offer = PickWeaponsFromPool(pool, coins, affordable);
    FinalizeRoll(offer);
    return offer;
}

Pool GearSelectorManager::PickWeaponsFromPool(const Pool& pool, float coins, bool affordable) {
    engine::Random& rng = Rng();
    Pool picked;
    // Picks are removed from this private list, which rules out repeats and leaves the caller's
    // pool untouched.
    Pool primary;
    for (GearData* e : pool) {
        if (OfferAvailable(*e)) primary.push_back(e);
    }
    while (static_cast<int>(picked.size()) < kOfferSize && !primary.empty()) {
        GearData* pick = PickFromPool(primary, coins, affordable, rng);
        picked.push_back(pick);
        Remove(primary, pick);
    }
    // If the weapons cannot fill the offer, numbers and perks of any price join a second draw for
    // the remaining slots.
    if (static_cast<int>(picked.size()) >= kOfferSize) return picked;
    Pool secondary;
    for (GearData* e : pool) {
        if (!Contains(picked, e)) secondary.push_back(e);
    }
    const Pool numbers = AvailableNumbers();
    const Pool perks = AvailablePerks();
    secondary.insert(secondary.end(), numbers.begin(), numbers.end());
    secondary.insert(secondary.end(), perks.begin(), perks.end());
    while (static_cast<int>(picked.size()) < kOfferSize && !secondary.empty()) {
        GearData* pick = PickFromPool(secondary, coins, affordable, rng);
        picked.push_back(pick);
        Remove(secondary, pick);
    }
    return picked;
}

// Puts the cheapest entry first by current price; the stable sort leaves equal prices in pick
// order.
void GearSelectorManager::FinalizeRoll(Pool& list) const {
    std::stable_sort(list.begin(), list.end(), [this](const GearData* a, const GearData* b) {
        return OfferPrice(*a) < OfferPrice(*b);
    });
}

std::vector<GearData> GearSelectorManager::Copies(const Pool& pool) {
    std::vector<GearData> out;
    out.reserve(pool.size());
    // Dereferences without a check, so a pool passed here must not contain null.
    for (const GearData* e : pool) out.push_back(*e);
    return out;
}

}  // namespace game

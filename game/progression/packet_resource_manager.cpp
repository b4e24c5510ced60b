/*
 * Rolls reward cards and pays them out. A roll first draws the kind by weight, then the item and
 * its amount, all from the one stream that Rng returns, so the order of draws shapes every later
 * result. Paying routes a packet to its weapon or perk record or to the manager of its balance,
 * and reports whether it got there. The pack on screen uses GenerateRandomPacket and RewardPacket
 * directly, while the stored packets list serves the index-based calls and the OnRequestReward
 * event.
 */
#include "game/progression/packet_resource_manager.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "game/core/init.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/diamond_manager.h"
#include "game/progression/xp_manager.h"

namespace game {

using UpgradePacket = UpgradeResourceManager::UpgradePacket;

namespace {
constexpr int kMinParts = 1, kMaxParts = 5;  // parts of one card, both ends included
}  // namespace

// The braces fill UpgradePacket in declaration order, so a new field there must be added here too.
// PerkType::Health is a filler: RewardPacket looks up weaponType alone for a weapon packet.
UpgradePacket UpgradePacket::Weapon(WeaponType type, int parts, SpriteName icon, std::string name) {
    return {PacketRewardType::WeaponParts,
            GearType::Weapon,
            type,
            PerkType::Health,
            parts,
            std::move(icon),
            std::move(name)};
}
// WeaponType::Bullet is a filler here. GearType::Perk matters, since the struct's default gear
// type would send the packet into the weapon branch of RewardPacket.
UpgradePacket UpgradePacket::Perk(PerkType type, int parts, SpriteName icon, std::string name) {
    return {PacketRewardType::PerkParts,
            GearType::Perk,
            WeaponType::Bullet,
            type,
            parts,
            std::move(icon),
            std::move(name)};
}
// GearType::None keeps coins, diamonds and experience out of the gear branches of RewardPacket,
// which test the gear type as well as the reward type. Both item types are fillers.
UpgradePacket UpgradePacket::Resource(PacketRewardType type, int amount, SpriteName icon, std::string name) {
    return {type,   GearType::None,  WeaponType::Bullet, PerkType::Health,
            amount, std::move(icon), std::move(name)};
}

// Copies the ranges, icons and weights but not cardCount, which has no counterpart here. Weights
// are taken as they are, because ChooseRewardType scales its draw to their sum.
void UpgradeResourceManager::Apply(const PacketComposition& c) {
    coinRewardMin = c.coinRewardMin;
    coinRewardMax = c.coinRewardMax;
    coinIcon = c.coinIcon;
    diamondRewardMin = c.diamondRewardMin;
    diamondRewardMax = c.diamondRewardMax;
    diamondIcon = c.diamondIcon;
    expRewardMin = c.expRewardMin;
    expRewardMax = c.expRewardMax;
    expIcon = c.expIcon;
    chanceWeapon = c.chanceWeapon;
    chancePerk = c.chancePerk;
    chanceCoin = c.chanceCoin;
    chanceDiamond = c.chanceDiamond;
    chanceExp = c.chanceExp;
}

void UpgradeResourceManager::OnEnable() {
    // Subscribed under this object as owner, which is what lets OnDisable remove it; while
    // disabled, the manager does not answer the event.
    OnRequestReward.Subscribe(this, [this](int index) { HandleRequestReward(index); });
}
void UpgradeResourceManager::OnDisable() {
    OnRequestReward.UnsubscribeAll(this);
}

engine::Random& UpgradeResourceManager::Rng() {
    // The runtime's stream is looked up once and then kept, so later rolls continue it. A stream
    // assigned to `random` beforehand takes precedence.
    if (!random) random = &GetRuntime().Rng("reward packets");
    return *random;
}

// The Init fallback is looked up on each call and not kept, so it follows whatever Init holds at
// that moment. The result may be null, and the callers here check for that.
const WeaponsDataAll* UpgradeResourceManager::Weapons() const {
    if (weaponsDataAll) return weaponsDataAll;
    const Init* init = Init::instance();
    return init ? init->weaponsDataAll : nullptr;
}
const PerksDataAll* UpgradeResourceManager::Perks() const {
    if (perksDataAll) return perksDataAll;
    const Init* init = Init::instance();
    return init ? init->perksDataAll : nullptr;
}

// ------------------------------------------------------------------------------------------ rolling

PacketRewardType UpgradeResourceManager::RewardTypeForDraw(float r, const float (&weights)[5]) {
    // With weights 40, 40, 10, 5, 5 a draw of 85 passes weapon (45 left) and perk (5 left), then
    // stops at coins because 10 is greater than 5.
    float left = r;
    for (int kind = 0; kind < 5; ++kind) {
        // The comparison is strict: a draw of exactly 40 belongs to perks, and a kind of weight 0
        // is not picked, not even by a draw of 0. The cast relies on the weights standing in the
        // enum's order.
        if (weights[kind] > left) return static_cast<PacketRewardType>(kind);
        left -= weights[kind];
    }
    // Reached when the draw equals the full sum, through rounding, or when all weights are 0.
    return PacketRewardType::Experience;
}

PacketRewardType UpgradeResourceManager::ChooseRewardType() {
    // Must keep the order of PacketRewardType, since RewardTypeForDraw turns the position into the
    // kind.
    const float weights[5] = {chanceWeapon, chancePerk, chanceCoin, chanceDiamond, chanceExp};
    float total = 0;
    for (float w : weights) total += w;
    // Drawing up to the sum means the weights need not add up to 100: doubling all five leaves the
    // odds unchanged.
    return RewardTypeForDraw(Rng().Range(0.0f, total), weights);
}

UpgradePacket UpgradeResourceManager::GenerateRandomPacket() {
    const PacketRewardType type = ChooseRewardType();
    switch (type) {
        case PacketRewardType::WeaponParts:
            return GenerateWeaponPacket();
        case PacketRewardType::PerkParts:
            return GeneratePacketFromPerk();
        default:
            return RollResource(type);
    }
}

UpgradePacket UpgradeResourceManager::GenerateWeaponPacket() {
    std::vector<const WeaponData*> normal;
    if (const WeaponsDataAll* all = Weapons()) {
        for (const auto& slot : all->weapons) {
            // Empty slots and weapons of other tiers stay out of the draw, so the remaining
            // weapons are equally likely.
            if (slot && slot->weaponTier == WeaponTier::Normal) normal.push_back(&*slot);
        }
    }
    // Without a normal weapon the card becomes a perk card, so its reward type can differ from the
    // kind that was drawn.
    if (normal.empty()) return GeneratePacketFromPerk();
    const WeaponData* w = normal[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(normal.size())))];
    // The upper bound of the integer Range is exclusive, so Range(1, 6) gives 1 to 5 parts.
    const int parts = Rng().Range(kMinParts, kMaxParts + 1);
    return UpgradePacket::Weapon(w->weaponType, parts, w->GearSprite(1),
                                 std::string(kWeaponTypeNames.Name(w->weaponType)));
}

UpgradePacket UpgradeResourceManager::GeneratePacketFromPerk() {
    // Only records that name a perk can be rolled. Drawing among them rather than drawing again until
    // one turns up keeps the roll finite when none does.
    std::vector<const PerkData*> perks;
    if (const PerksDataAll* all = Perks()) {
        for (const PerkData& p : all->perks) {
            if (!kPerkTypeNames.Name(p.perkType).empty()) perks.push_back(&p);
        }
    }
    // A packet comes back even with nothing to roll, so callers need no failure check at this
    // point; RewardPacket decides whether it can be paid.
    if (perks.empty()) return UpgradePacket::Perk(PerkType::Health, 1, {}, "Invalid");
    const PerkData* p = perks[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(perks.size())))];
    const int parts = Rng().Range(kMinParts, kMaxParts + 1);
    return UpgradePacket::Perk(p->perkType, parts, p->icon, std::string(kPerkTypeNames.Name(p->perkType)));
}

UpgradePacket UpgradeResourceManager::RollResource(PacketRewardType type) {
    // A range authored the wrong way round still rolls inside it.
    auto between = [this](int a, int b) {
        // A range of 500 to 100 is turned into 100 to 500. The parameters are copies, so the
        // authored fields keep their order.
        if (b < a) std::swap(a, b);
        // Adding 1 makes the upper end reachable, except at the largest int, where the sum would
        // overflow; there the end itself is left out.
        return b == std::numeric_limits<int>::max() ? Rng().Range(a, b) : Rng().Range(a, b + 1);
    };
    switch (type) {
        case PacketRewardType::Coins:
            return UpgradePacket::Resource(type, between(coinRewardMin, coinRewardMax), coinIcon, "Coins");
        case PacketRewardType::Diamonds:
            return UpgradePacket::Resource(type, between(diamondRewardMin, diamondRewardMax), diamondIcon,
                                           "Diamonds");
        default:
            return UpgradePacket::Resource(PacketRewardType::Experience, between(expRewardMin, expRewardMax),
                                           expIcon, "Experience");
    }
}

// ------------------------------------------------------------------------------------------ granting

bool UpgradeResourceManager::RewardPacket(const UpgradePacket& packet) {
    // A card only ever gives: a negative amount would take from the player.
    if (packet.partsAmount < 0) {
        engine::Log::Error("RewardPacket: {} {} is no reward.", packet.partsAmount,
                           kPacketRewardTypeNames.Name(packet.rewardType));
        return false;
    }
    // Turns true solely where a record or manager was found and credited, and it alone decides the
    // flush and the result. An amount of 0 still counts as granted.
    bool granted = false;
    // Either field is enough to land here, so a packet built by hand with a coin reward type and
    // the default gear type would pay weapon parts.
    if (packet.rewardType == PacketRewardType::WeaponParts || packet.gearType == GearType::Weapon) {
        const WeaponsDataAll* all = Weapons();
        // The lookup is skipped without a catalogue, which lets the two failures below log
        // different messages.
        const WeaponData* w = all ? all->GetWeaponData(packet.weaponType) : nullptr;
        if (!all) {
            engine::Log::Error("RewardPacket: weaponsDataAll is null.");
        } else if (!w) {
            engine::Log::Error("RewardPacket: WeaponData for {} not found.",
                               kWeaponTypeNames.Name(packet.weaponType));
        } else {
            w->AddParts(packet.partsAmount);
            granted = true;
        }
    } else if (packet.rewardType == PacketRewardType::PerkParts || packet.gearType == GearType::Perk) {
        const PerksDataAll* all = Perks();
        const PerkData* p = all ? all->GetPerkData(packet.perkType) : nullptr;
        if (!all) {
            engine::Log::Error("RewardPacket: perksDataAll is null.");
        } else if (!p) {
            engine::Log::Error("RewardPacket: PerkData for {} not found.",
                               kPerkTypeNames.Name(packet.perkType));
        } else {
            p->AddParts(packet.partsAmount);
            granted = true;
        }
    } else {
        // A card is granted only into a balance that exists here: the pack opens on the home screen,
        // where coins are the profile's own.
        switch (packet.rewardType) {
            case PacketRewardType::Experience:
                if (XPManager* xp = XPManager::Instance()) {
                    xp->AddXP(packet.partsAmount);
                    granted = true;
                } else {
                    engine::Log::Error("RewardPacket: no XPManager to add {} experience to.",
                                       packet.partsAmount);
                }
                break;
            case PacketRewardType::Diamonds:
                if (diamondManager* gems = diamondManager::Instance()) {
                    gems->AddDiamonds(packet.partsAmount);
                    granted = true;
                } else {
                    engine::Log::Error("RewardPacket: no diamondManager to add {} diamonds to.",
                                       packet.partsAmount);
                }
                break;
            case PacketRewardType::Coins:
                if (CoinManagerGlobal* coins = CoinManagerGlobal::Instance()) {
                    coins->AddCoins(packet.partsAmount);
                    granted = true;
                } else {
                    engine::Log::Error("RewardPacket: no CoinManagerGlobal to add {} coins to.",
                                       packet.partsAmount);
                }
                break;
            // The parts kinds were handled above, so this catches just values outside the enum;
            // they grant nothing and log nothing.
            default:
                break;
        }
    }
    // A reward the player has seen is kept even if the game stops before the next screen change.
    if (granted) engine::Prefs().Flush();
    return granted;
}

// ------------------------------------------------------------------------------------------ list

const std::vector<UpgradePacket>& UpgradeResourceManager::GeneratePackets(int count) {
    // The list is replaced, not extended, and a count of 0 or less leaves it empty. The returned
    // reference is the member itself, so the next call changes what the caller sees.
    packets.clear();
    for (int i = 0; i < count; ++i) packets.push_back(GenerateRandomPacket());
    return packets;
}

bool UpgradeResourceManager::RewardPacket(int index) {
    if (index < 0 || index >= static_cast<int>(packets.size())) {
        engine::Log::Warning("RewardPacket: index {} out of range", index);
        return false;
    }
    // The packet stays in the list after it is paid, so the same index can be granted again.
    return RewardPacket(packets[static_cast<std::size_t>(index)]);
}

UpgradePacket UpgradeResourceManager::GetPacket(int index) const {
    // A bad index yields a default packet: weapon parts for Bullet with an amount of 0, not an
    // error.
    if (index < 0 || index >= static_cast<int>(packets.size())) return {};
    return packets[static_cast<std::size_t>(index)];
}

void UpgradeResourceManager::HandleRequestReward(int index) {
    if (!RewardPacket(index))
        engine::Log::Warning("HandleRequestReward: failed to reward packet at index {}", index);
}

void UpgradeResourceManager::InspectorGeneratePackets() {
    // Has to run before InspectorRequestReward, which otherwise finds an empty list and is
    // refused.
    GeneratePackets(inspectorGenerateCount);
}
void UpgradeResourceManager::InspectorRequestReward() {
    // Goes through the event rather than calling RewardPacket, so the manager must be enabled for
    // it to pay.
    OnRequestReward.Raise(inspectorRewardIndex);
}

}  // namespace game

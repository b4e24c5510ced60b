// UpgradeResourceManager: rolls the cards of reward packets from weighted odds (weapon or perk parts,
// coins, diamonds, experience) and grants them to the profile.
#pragma once

#include "engine/core/event.h"
#include "engine/core/random.h"
#include "game/battle/catalogue.h"
#include "game/core/singleton.h"
#include "game/progression/packet_composition.h"

#include <string>
#include <vector>

namespace game {

enum class PacketRewardType { WeaponParts = 0, PerkParts = 1, Coins = 2, Diamonds = 3, Experience = 4 };
inline constexpr EnumNames<PacketRewardType, 5> kPacketRewardTypeNames{
    {"WeaponParts", "PerkParts", "Coins", "Diamonds", "Experience"}};

class UpgradeResourceManager : public Singleton<UpgradeResourceManager> {
public:
    // One card's reward.
    struct UpgradePacket {
        PacketRewardType rewardType = PacketRewardType::WeaponParts;
        GearType gearType = GearType::Weapon;
        WeaponType weaponType = WeaponType::Bullet;
        PerkType perkType = PerkType::Health;
        int partsAmount = 0;  // parts, or the amount of coins, diamonds or experience
        SpriteName icon;
        std::string displayName;

        static UpgradePacket Weapon(WeaponType type, int parts, SpriteName icon, std::string name);
        static UpgradePacket Perk(PerkType type, int parts, SpriteName icon, std::string name);
        static UpgradePacket Resource(PacketRewardType type, int amount, SpriteName icon, std::string name);
    };

    static UpgradeResourceManager* instance() { return Instance(); }

    UpgradeResourceManager() = default;
    explicit UpgradeResourceManager(const PacketComposition& composition) { Apply(composition); }
    void Apply(const PacketComposition& composition);

    int coinRewardMin = 100, coinRewardMax = 500;
    SpriteName coinIcon = "icon/coin";
    int diamondRewardMin = 5, diamondRewardMax = 20;
    SpriteName diamondIcon = "icon/diamond";
    int expRewardMin = 50, expRewardMax = 200;
    SpriteName expIcon = "icon/star";
    float chanceWeapon = 40, chancePerk = 40, chanceCoin = 10, chanceDiamond = 5, chanceExp = 5;
    int inspectorGenerateCount = 5;
    int inspectorRewardIndex = 0;

    // The catalogues rolled from and paid into; the profile's (Init's) when not set.
    const WeaponsDataAll* weaponsDataAll = nullptr;
    const PerksDataAll* perksDataAll = nullptr;
    // The stream the cards are drawn from; the runtime's "reward packets" stream when not set.
    engine::Random* random = nullptr;

    // Raised by the developer's test operation; the manager grants the packet at the index.
    engine::Event<int> OnRequestReward;

    void OnEnable() override;
    void OnDisable() override;

    // The kind whose weight the draw `r` in [0, sum of weights] falls in, walking weapon, perk, coin,
    // diamond, experience; experience when it falls past them all.
    static PacketRewardType RewardTypeForDraw(float r, const float (&weights)[5]);
    PacketRewardType ChooseRewardType();
    UpgradePacket GenerateRandomPacket();
    UpgradePacket GenerateWeaponPacket();
    UpgradePacket GeneratePacketFromPerk();
    // True only when the reward reached its balance or item; a missing owner or record grants nothing.
    bool RewardPacket(const UpgradePacket& packet);

    // The developer's packet list; the pack on screen rolls its cards itself.
    const std::vector<UpgradePacket>& GeneratePackets(int count);
    bool RewardPacket(int index);
    const std::vector<UpgradePacket>& GetPacketList() const { return packets; }
    UpgradePacket GetPacket(int index) const;
    void HandleRequestReward(int index);
    void InspectorGeneratePackets();
    void InspectorRequestReward();

    std::vector<UpgradePacket> packets;

private:
    engine::Random& Rng();
    const WeaponsDataAll* Weapons() const;
    const PerksDataAll* Perks() const;
    UpgradePacket RollResource(PacketRewardType type);
};

}  // namespace game

// Gear: one piece on the board: its record, charging by motor sweeps, firing batches of tokens with a
// cooldown, merging into the next level, and the state its pictures and output display show.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/board/gear_data.h"
#include "game/core/game_manager.h"
#include "game/shell/views.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace game {

class GearHolder;
class GearController;
class GearToken;
class GearConnectionManager;

// The level stars under a gear.
struct StarSet {
    std::vector<engine::Ref<engine::Entity>> stars;
};

// The picture parts of a gear that the code changes: a sprite name, and a fill for the meter.
class GearImage : public engine::Component {
public:
    SpriteName sprite;
    float fillAmount = 1.0f;
};

// The drag side of a gear as far as the gear itself reads it; the dragging arrives with its own class.
struct GearDragState {
    bool iaPurchased = false;
};

class Gear : public engine::Component {
public:
    static constexpr int MAX_STAR_LEVEL = 4;
    static constexpr int MaxSimultaneousWeaponSpawns = 10;
    static constexpr int kMaxTokensPerFiring = 3;
    static constexpr float kMeterFillSeconds = 0.3f;
    static constexpr float kGrownScale = 3.78f;
    static constexpr float kGrowSeconds = 0.2f;
    static constexpr float kShrinkSeconds = 0.4f;
    static constexpr float kTokenLaunchRotation = 60.0f;  // degrees

    GearDragState draggableItem;
    int gearLevel = 1;
    int gearPrice = 0;
    GearType gearType = GearType::Weapon;
    std::optional<GearData> gearData;
    WeaponType weaponType = WeaponType::Bullet;
    PerkType perkType = PerkType::Health;
    float RotationCountToFire = 3.0f;
    float currentRotationCount = 0.0f;
    int Amount = 0;
    int MaxSpawnPerTurn = -1;
    float CoolDownTime = 0.0f;
    bool isCoolingDown = false;
    engine::Ref<GearHolder> attachedHolder;
    engine::Ref<GearController> gearController;
    engine::Ref<GearImage> SpriteRen;
    engine::Ref<TextView> levelText;
    engine::Ref<GearImage> weaponImage, WeaponDummy, weaponImageBg;
    bool hasActiveRvOffer = false;
    engine::Ref<engine::Entity> rvRewardIndicator;
    engine::Ref<engine::Entity> lockedScrews;
    StarSet upgradeStars;
    engine::Ref<engine::Entity> NumberGearSet, WeaponGearSet;
    engine::Ref<engine::Entity> midRarityOutline, superRarityOutline;
    std::vector<engine::Ref<Gear>> attachedGears;
    std::vector<engine::Ref<Gear>> parentGears;
    engine::Event<Gear*> OnDeattached;
    bool isDragging = false;
    bool isHookGear = false;
    bool isAttached = false;
    float NetRotationFactor = 1.0f;
    bool interactable = false;
    engine::Ref<engine::Entity> readyIndicator;
    bool readyToClick = false;
    engine::Ref<engine::Entity> StatsObject;
    engine::Ref<TextView> StatsText;
    // The last trigger sent to the gear's animation ("Hit", "Ready", "Pressed", "Buzz").
    std::string lastAnimTrigger;
    std::string lastStatsAnimTrigger;
    // A token left for the fighter; the projectiles pick it up from here.
    engine::Event<GearToken*> OnTokenLaunched;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void InitGear(const GearData& g);
    void RefreshGear();
    void SetConnected(bool value);
    void Attached();
    void Deattach();
    void DeattachAndDeactivate();
    void AddAttachedGear(Gear* g);
    void RemoveAttachedGear(Gear* g);

    void OnRotationTriggered();
    void OnRotationDone(float factor);
    void FireWeapon(int batchMultiplier);
    void OnTap();
    void ApplyPerkEffect();

    bool isSameLevel(const Gear* k) const;
    void UpgradeLevel(Gear* consumed);
    void OnPurchased();
    void SetRvOfferState(bool active);
    void UpdateRvIndicator(bool active);
    void CacheRvIndicator();
    void UpdateSprites();
    void SetSprite(const SpriteName& s);
    void UpdateStars();
    void UpdateRarityOutline();
    bool isRareGear();
    bool isNumbersGear() const { return gearType == GearType::Number; }
    // log2 of gearLevel when it is a power of two, else -1.
    int GetIndex() const;
    int GetColorIndex() const;
    // The catalogue's record for this gear; none when the catalogue has no such record.
    GearData* GearDataOriginalCopy() const;
    int Damage() const;

    float GetEffectiveAmount() const;
    float NetStat() const;
    void RefreshStat();
    void OnCombatMode(GameManager::GameState st);
    // The output display's text for a rate of shots per sweep.
    static std::string FormatStat(float perSweep);

    int ClampAmountForCurrentType(int value) const;
    int ClampMaxSpawnPerTurnForCurrentType(int value) const;
    int ResolveSpawnCountPerActivation() const;
    // How `total` shots share out over the tokens of one firing (at most three). A fixed array: a
    // gear fires every few frames in combat, and the frame must not allocate for it.
    struct TokenSplit {
        std::array<int, kMaxTokensPerFiring> counts{};
        int size = 0;
        const int* begin() const { return counts.data(); }
        const int* end() const { return counts.data() + size; }
    };
    static TokenSplit SplitBatch(int total);

    void InitializeScale();
    void ScaleAndKill();
    virtual void OnPooled();

private:
    bool InCombat() const;
    void SetMeter(float fill);
    void AnimateMeter(float fill, float seconds);
    void EndCooldown();
    void Unsubscribe();
    void ReturnToPool();

    // A sprite name as last worked out, with what decided it: every rebind refreshes every gear's
    // pictures, and asking the catalogues again would copy the names out each time. The picture lists
    // themselves are fixed once a battle has opened.
    struct SpriteCache {
        long long key = -1;
        const void* source = nullptr;
        SpriteName name;
    };
    const SpriteName& IconSprite(const WeaponData& weapon);
    const SpriteName& BodySprite(const GameManager& gm);

    SpriteCache iconCache_, bodyCache_;
    engine::Subscription stateSubscription_;
    engine::Ref<GameManager> stateSource_;
    engine::Subscription reboundSubscription_;
    engine::Ref<GearConnectionManager> reboundSource_;
};

}  // namespace game

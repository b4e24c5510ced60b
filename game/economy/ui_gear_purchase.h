// UIGearPurchase: the battle's gear shop between waves: three offer cards that each hold a real gear
// to drag onto the board, their prices, the reroll with its rising price and the rewarded offers.
// UIGearOption: one offer card.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/catalogue_types.h"
#include "game/board/gear_data.h"
#include "game/core/game_manager.h"
#include "game/shell/views.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class UiText;
}

namespace game {

class Gear;
class GearHolder;
class GearSelectorManager;

struct EffectColor {
    BulletEffectType effectType = BulletEffectType::None;
    engine::Color color = engine::Color::White();
};

class UIGearOption : public engine::Component {
public:
    engine::Ref<GearHolder> gearHolder;  // the card's own cell, holding the offered gear
    engine::Ref<TextView> gearPrice;
    engine::Ref<TextView> weaponTypeText;
    engine::Ref<TextView> specialSkillText;
    engine::Ref<engine::UiText> specialSkillLabel;  // drawn in the effect's colour when set
    std::vector<EffectColor> effectColors;
    engine::Ref<engine::Entity> priceContainer, PriceTextSet, rvOffer;
    bool rvOfferEligible = false;
    bool rvOfferForced = false;
    bool rvOfferVisible = false;
    int price = 0;
    // The offered gear can be picked up: the player can pay for it, or the ad pays.
    bool interactive = false;
    std::optional<GearData> entry;  // what the card offers
    // The offered gear's size on the card, as a share of its size on the board: a card keeps room
    // beside it for labels a phone can read. Lifted, the gear takes its board size again.
    float gearScale = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

    void Init(const GearData& data);
    void DeInit();
    void RefreshButton();
    void ConfigureRvEligibility(bool eligible, bool forceRv);
    void OnGearAttached(bool attached, GearHolder* holder);
    bool HasGearAttached() const;
    bool CanPlayerAfford() const;
    Gear* OfferedGear() const;

    static std::string PerkLabel(PerkType type);
    // The effect line of a weapon card: its bullet effect, else "Knockback" or "AOE", else nothing.
    static std::string EffectLine(const WeaponData& weapon);

private:
    bool RvRule() const;
    void UpdatePriceVisuals(std::optional<bool> priceContainerShown = std::nullopt);
    void UpdateTexts(const GearData& data);
    void SetGearPickable(bool pickable);

    bool coinsSubscribed_ = false;
};

class UIGearPurchase : public engine::Component {
public:
    static constexpr float kFillDelaySeconds = 0.2f;
    static constexpr float kActiveEventSeconds = 1.0f;
    static constexpr int kLaterShopRerollPrice = 2;
    static constexpr int kRerollPriceStep = 3;  // the n-th reroll of an opening makes the next cost 3n
    static constexpr const char* kFillCall = "FillCards";
    static constexpr const char* kActiveCall = "ShopActive";

    engine::Ref<GearSelectorManager> gearSelectorManager;  // GearSelectorManager::Instance() when unset
    std::vector<engine::Ref<UIGearOption>> optionList;
    // The shop's elements (the cards' tray, the reroll button), shown while it is open.
    std::vector<engine::Ref<engine::Entity>> panels;
    // Elements of the screen that lie where the cards are: hidden while the shop is open.
    std::vector<engine::Ref<engine::Entity>> coveredWhileOpen;
    engine::Ref<engine::Entity> rerollRvOffer;
    engine::Ref<engine::Entity> rerollPriceContainer;
    float spawnDelay = 0.12f;
    std::vector<GearData> selectedGearType;
    std::vector<engine::Ref<Gear>> spawnedGearObjects;
    engine::RoutineId spawnRoutine = 0;
    bool firstTimeActive = false;
    engine::Event<> OShopActive;
    int RerollLevel = 0;
    int RerollPrice = 0;
    engine::Ref<ButtonView> RerollButton;
    engine::Ref<TextView> RerollPriceText;
    bool shown = false;
    int initializations = 0;
    int offersRolled = 0;  // offers generated this battle: one per opening, one per reroll

    void OnStart() override;
    void OnDestroy() override;

    void Initialize();
    void OnGameStateChanged(GameManager::GameState state);
    void OnShow(bool firstTimeRoll);
    void OnHide();
    void ReRoll();
    void OnGearAttached(Gear* gear);
    void ResetReroll(bool firstWave);
    void RefreshRerollInteractability();
    // Finds the reroll's price part and its ad badge among the button's elements when unset.
    void FindRerollElements();
    // The cards and their gears step aside (while a bought gear is carried to the sell zone under them).
    void SetOffersHidden(bool hidden);
    bool OffersHidden() const { return offersHidden_; }

    // The ad answers the shop relies on; the ad pacing rules decide them.
    static bool CanOfferRerollRewarded();
    static bool CanOfferGearRewarded();
    static bool ShouldForceRvForGear(const GearData& entry);
    static bool AllowRvWhenTooExpensive();

private:
    GearSelectorManager* Selector() const;
    void GenerateOffer(bool first, bool reroll);
    void RestartFilling();
    engine::Routine FillCards();
    void FlushCards();
    int EligibleCard(const std::vector<bool>& forced) const;
    void ExecuteReroll(bool pay);
    void ReturnOfferedGear(Gear* gear);
    void RefreshCards();

    void ShowPanels(bool shown);

    bool rerollAdVariant_ = false;
    bool offersHidden_ = false;
    engine::Ref<GameManager> stateSource_;
};

}  // namespace game

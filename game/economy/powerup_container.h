// PowerUpContainer and PowerupCard: the powerup panel, its three cards bought with battle coins, the
// shuffle at a rising price, the close control, and the animations that run while the battle's time
// stands still.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/economy/powerup_definitions.h"
#include "game/shell/views.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class UiGroup;
class UiRect;
}  // namespace engine

namespace game {

class IconView;
class PowerupsManager;
class PowerUpContainer;

class PowerupCard : public engine::Component {
public:
    // The card's plate by its price, so that dear cards read as dear before their number is read.
    enum class Background { Grey, Silver, Golden };

    engine::Ref<TextView> TitleText, PercentIncreaseText, PriceText;
    engine::Ref<IconView> IconImage;
    CardRarity rarity = CardRarity::Normal;
    engine::Ref<PowerUpContainer> powerUpContainer;
    engine::Ref<ButtonView> buyButton;
    // One per possible level; a star is lit (starLit) for every level claimed.
    std::vector<engine::Ref<engine::Entity>> inactiveStars;
    std::vector<bool> starLit;
    engine::Ref<engine::Entity> StarsData;
    Background cardBG = Background::Grey;
    int upgradeData = -1;  // index into the manager's definitions
    int price = 0;
    int percentIncrease = 0;
    engine::Ref<engine::UiGroup> canvasdata;
    engine::Ref<engine::UiRect> rect;
    glm::vec2 restPosition{0.0f};
    // The drawn card follows its plate and stars through this.
    engine::Event<> OnLookChanged;

    void OnStart() override;

    // Shows definition `index`; `refresh` is the repaint after a purchase, which leaves the buy button
    // as the purchase left it.
    void Fill(int index, bool refresh);
    void Buy();
    bool IsBuyable() const;

    static Background BackgroundForPrice(int price);

private:
    bool wired_ = false;
};

class PowerUpContainer : public engine::Component {
public:
    static constexpr int kShuffleStartPrice = 50;
    static constexpr int kShufflePriceStep = 50;

    std::vector<engine::Ref<PowerupCard>> powerupCards;
    engine::Ref<PowerupsManager> powerupManager;
    std::vector<int> selectedIndices;  // the offer shown
    engine::Ref<PowerupCard> selectedPowerupCard;
    engine::Ref<ButtonView> ShuffleButton;
    engine::Ref<TextView> ShufflePriceText;
    // Back to the fight without a card, offered when nothing can be bought or shuffled.
    engine::Ref<ButtonView> closeButton;
    engine::Ref<engine::Entity> panelRoot;
    int shuffleCount = 1;
    int initialPrice = kShuffleStartPrice;

    void OnStart() override;

    bool IsOpen() const;
    bool IsClosing() const { return closing_; }
    // Sets up the offer, shows the panel and tells the session the powerups are being chosen.
    void Init();
    void RefreshShuffleButton();
    void Shuffle();
    void OnShuffleClicked();
    void FillCards();
    void AnimateCards();
    void OnCardBought(PowerupCard* card);
    // The closing sequence without a purchase.
    void CloseAndStartWave();
    // Whether the player could spend anything here (a card or a shuffle).
    bool AnythingAffordable() const;

private:
    void Wire();
    void RefreshCloseControl();
    void SetControlsLocked(bool locked);
    engine::Routine ClosingSequence(bool purchased);
    bool wired_ = false;
    bool closing_ = false;
};

// The battle coins now, 0 without a coin manager.
float BattleCoins();

}  // namespace game

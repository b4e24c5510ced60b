// WinPanel and FailPanel: the end-of-battle panels with the coins and experience earned and the
// rewarded offer that pays the coins once more.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/views.h"

namespace game {

class WaveManager;

// The coins a panel shows: the credited coins times the tuning's display rate.
int PanelBaseCoins(int coins);

class WinPanel : public engine::Component {
public:
    engine::Ref<TextView> CoinsText;
    engine::Ref<TextView> xpText;
    engine::Ref<ButtonView> Button;  // continue
    int baseCoins = 0;
    engine::Ref<ButtonView> tripleCoinsButton;
    engine::Ref<TextView> trippleCoinsText;

    void InitializeThis(int coins, int xpEarned);
    void Show() { SetShown(this, true); }
    void Hide() { SetShown(this, false); }

private:
    void OnTripleCoinsPressed();
};

class FailPanel : public engine::Component {
public:
    engine::Ref<TextView> WaveText;
    engine::Ref<TextView> coinsWon;
    engine::Ref<TextView> xpWon;
    engine::Ref<ButtonView> button;  // home
    int baseCoins = 0;
    engine::Ref<ButtonView> noThanksButton;
    engine::Ref<ButtonView> tripleCoinsButton;

    void InitializeThis(const WaveManager* waveManager, int coins, int xpEarned);
    void Show() { SetShown(this, true); }
    void Hide() { SetShown(this, false); }

private:
    void OnTripleCoinsPressed();
};

}  // namespace game

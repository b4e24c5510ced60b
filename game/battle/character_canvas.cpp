/*
 * Turns the health and armour of a fighter or a hut into the plain fields a painter draws.
 * InitCanvas picks one source and drops the other; after that callers change the stats first and
 * then ask for a refresh, since nothing here watches them. A fighter's values are read from it at
 * each refresh, while a hut's arrive through SetHutHealth.
 */
#include "game/battle/character_canvas.h"

#include "game/shell/perks_visualizer.h"

#include "game/battle/character_handler.h"
#include "game/economy/number_format.h"

#include <algorithm>

namespace game {

namespace {
// The player's bar is refreshed once more after its stats settle on the first frames.
constexpr float kPlayerRefreshDelay = 0.1f;
}  // namespace

void CharacterCanvas::InitCanvas(CharacterHandler* characterHandler) {
    attachedCH = characterHandler;
    attachedHut.Reset();
    if (!characterHandler) return;
    bossIconShown = IsBoss(characterHandler->characterType);
    // A boss shows its bar even at full health; other fighters show it once they are hurt.
    forceEnable = bossIconShown;
    RefreshHealthUI();
    if (PerksVisualizer* labels = perkVisualizer.Get()) labels->InitializePerks();
    if (characterHandler->isPlayerTeam()) {
        CallLater("RefreshHealthUI", kPlayerRefreshDelay, [this] { RefreshHealthUI(); });
    }
}

void CharacterCanvas::InitCanvas(EnemySpawnerHut* hut) {
    attachedHut = hut;
    attachedCH.Reset();
    bossIconShown = false;
    forceEnable = false;
    RefreshHealthUI();
    if (PerksVisualizer* labels = perkVisualizer.Get()) labels->InitializePerks();
}

void CharacterCanvas::SetHutHealth(float current, float total) {
    hutHealth = current;
    hutTotalHealth = total;
    RefreshHealthUI();
}

void CharacterCanvas::RefreshHealthUI() {
    const CharacterHandler* ch = attachedCH.Get();
    // A fighter takes precedence over a hut. With neither left, the fields keep their last values.
    const bool hut = !ch && attachedHut;
    if (!ch && !hut) return;
    float current = 0.0f;
    float maximum = 0.0f;
    if (ch) {
        current = ch->buffsAndParams.Health;
        maximum = ch->buffsAndParams.TotalHealth;
    } else {
        current = hutHealth;
        // Without a known total the current health stands in for it: 30 of 30 gives a full bar,
        // and the panel stays hidden.
        maximum = hutTotalHealth >= 0.0f ? hutTotalHealth : hutHealth;
    }
    healthPanelShown = current < maximum || forceEnable;
    // A maximum of 0 shows an empty bar rather than dividing by it.
    fillBarImage = maximum > 0.0f ? std::clamp(current / maximum, 0.0f, 1.0f) : 0.0f;
    HealthText = ToKMB(current);
    // Listeners get whole numbers cut towards zero, so 0.6 health arrives as 0 although the
    // fighter still lives.
    OnHealthUpdated.Raise(static_cast<int>(current), static_cast<int>(maximum));
    if (ch) {
        RefreshArmourUI();
    } else {
        armourPanelShown = false;
    }
}

void CharacterCanvas::RefreshArmourUI() {
    const CharacterHandler* ch = attachedCH.Get();
    const float armour = ch ? ch->buffsAndParams.Armour : 0.0f;
    armourPanelShown = armour > 0.0f;
    ArmourText = armourPanelShown ? ToKMB(armour) : std::string();
}

void CharacterCanvas::ChangeHealth() {
    healthPanelShown = true;
    RefreshHealthUI();
}

// Call this after the last refresh: RefreshHealthUI works the panels out anew and can bring them
// back.
void CharacterCanvas::DeactivateHealthBars() {
    bossIconShown = false;
    healthPanelShown = false;
    armourPanelShown = false;
}

void CharacterCanvas::DisableArmour() {
    armourPanelShown = false;
}

}  // namespace game

/*
 * Switches the battle between normal and raised speed and keeps the choice in the profile. OnStart
 * hides the button for a player below the unlock level; otherwise it reads the stored choice and
 * follows the session's state. Each click and each state change ends in ApplySpeed, which sets the
 * time scale, icon and label together.
 */
#include "game/economy/speed_up_button.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "game/battle/gear_info_popup.h"
#include "game/core/game_data.h"
#include "game/core/game_manager.h"
#include "game/core/profile_keys.h"
#include "game/progression/xp_manager.h"

#include <fmt/format.h>

namespace game {

namespace {
// A profile without a stored choice counts as switched on.
bool StoredToggle() {
    return engine::Prefs().GetInt(keys::SpeedUpToggle, 1) == 1;
}
}  // namespace

bool SpeedUpButton::IsUnlocked(const GameData* data) {
    const int unlockLevel = data ? data->speedUpUnlockLevel : GameDataValues{}.speedUpUnlockLevel;
    return XPManager::CurrentLevel() >= unlockLevel;
}

float SpeedUpButton::BattleTimeScale(const GameData* data, float multiplier) {
    return IsUnlocked(data) && StoredToggle() ? multiplier : 1.0f;
}

void SpeedUpButton::OnStart() {
    GameManager* gm = GameManager::Instance();
    if (!XPManager::Instance()) engine::Log::Warning("SpeedUpButton: XPManager missing.");
    // The level is stored with the profile, so it is checked even without the level manager.
    if (gm && !IsUnlocked(gm->gamedata)) {
        // A locked player gets normal speed and no subscriptions, so a later state change cannot
        // raise it.
        GetRuntime().SetTimeScale(1.0f);
        SetShown(button.Get(), false);
        return;
    }
    SetShown(button.Get(), true);
    isToggledOn = StoredToggle();
    if (button) button->onClick.Subscribe(this, [this] { OnClick(); });
    if (gm && !isSubscribedToGameState) {
        isSubscribedToGameState = true;
        stateSubscription_ =
            gm->onGameStateChanged.Subscribe(this, [this](GameManager::GameState) { ApplySpeed(); });
    }
    ApplySpeed();
}

void SpeedUpButton::OnDestroy() {
    if (GameManager* gm = GameManager::Instance(); gm && stateSubscription_)
        gm->onGameStateChanged.Unsubscribe(stateSubscription_);
}

void SpeedUpButton::ApplySpeed() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const bool moving =
        gm->state == GameManager::GameState::Combat || gm->state == GameManager::GameState::Transitioning;
    // Only combat and the move between waves run faster; in other states the choice is kept and
    // shown, but time runs at 1.
    GetRuntime().SetTimeScale(isToggledOn && moving ? speedMultiplier : 1.0f);
    if (IconView* icon = iconImage.Get()) icon->SetSprite(isToggledOn ? activeSprite : inactiveSprite);
    if (TextView* text = speedText.Get())
        text->SetText(isToggledOn ? fmt::format("x{}", speedMultiplier) : "x1");
}

void SpeedUpButton::OnClick() {
    isToggledOn = !isToggledOn;
    auto& store = engine::Prefs();
    // Stored before it is applied, so BattleTimeScale, which reads the profile, agrees with the
    // button from here on.
    store.SetInt(keys::SpeedUpToggle, isToggledOn ? 1 : 0);
    store.Flush();
    ApplySpeed();
}

}  // namespace game

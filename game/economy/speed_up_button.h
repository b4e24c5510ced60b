// SpeedUpButton: the battle's double-speed toggle, offered from the tuning record's unlock level on,
// remembered in the profile, and applied to the time scale at every change of the session's state.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/catalogue.h"
#include "game/core/singleton.h"
#include "game/shell/views.h"

namespace game {

class IconView;
struct GameData;

class SpeedUpButton : public Singleton<SpeedUpButton> {
public:
    static constexpr float kDefaultSpeedMultiplier = 2.0f;

    engine::Ref<ButtonView> button;
    engine::Ref<TextView> speedText;
    engine::Ref<IconView> iconImage;
    SpriteName activeSprite, inactiveSprite;
    float speedMultiplier = kDefaultSpeedMultiplier;
    bool isToggledOn = false;
    bool isSubscribedToGameState = false;

    void OnStart() override;
    void OnDestroy() override;

    void ApplySpeed();
    void OnClick();

    // Whether the stored player level has reached the record's unlock level (no record: the default 2).
    static bool IsUnlocked(const GameData* data);
    // The time scale of a battle in progress: the multiplier only for a player who has the control and
    // left it on. The session asks this too, so no start-up order lets a locked player play faster.
    static float BattleTimeScale(const GameData* data, float multiplier = kDefaultSpeedMultiplier);

private:
    engine::Subscription stateSubscription_;
};

}  // namespace game

/*
 * Flies pooled coin sprites to a counter. Idle sprites wait hidden in a queue; a launch takes the
 * front one, tweens it across the canvas and, on landing, hides it, returns it to the back of the
 * queue and punches the counter's scale.
 */
#include "game/economy/play_money.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace game {

void MoneySprites::Moneyplay(const std::string& value) {
    if (AmountText) AmountText->SetText(value);
}

void PlayMoney::OnCreate() {
    maincamera = engine::Camera::Main();
}

void PlayMoney::OnStart() {
    for (const engine::Ref<engine::Entity>& sprite : moneysprites) {
        if (!sprite) continue;
        MoneySpritesQueue.push_back(sprite);
        sprite->SetActive(false);
    }
}

void PlayMoney::Playmoney(glm::vec3 position, bool isworldpos) {
    engine::Entity* sprite = nullptr;
    // A sprite destroyed while it waited yields null and is dropped, and the search goes on to the
    // next live one.
    while (!sprite && !MoneySpritesQueue.empty()) {
        sprite = MoneySpritesQueue.front().Get();
        MoneySpritesQueue.pop_front();
    }
    if (!sprite) return;

    sprite->SetActive(true);
    engine::UiRect& rect = engine::UiRect::Ensure(*sprite);
    glm::vec2 screen{position.x, position.y};
    if (isworldpos) {
        if (!maincamera) maincamera = engine::Camera::Main();
        screen = maincamera ? maincamera->WorldToScreen(position) : engine::Canvas::WorldToScreen(position);
    }
    rect.SetScreenPosition(screen);

    engine::Entity* goal = target.Get();
    // Without a target the coin ends where it starts, yet still takes the full flight time before
    // it is queued again.
    const glm::vec2 end = goal ? engine::UiRect::Ensure(*goal).CanvasPosition() : rect.CanvasPosition();
    engine::Ref<engine::UiRect> flying(&rect);
    engine::Ref<engine::Entity> coin(sprite);
    engine::Ref<PlayMoney> self(this);
    // At a time scale of 2 the tween gets 1 second instead of 0.5.
    const float duration = kFlightSeconds * GetRuntime().TimeScale();
    GetRuntime()
        .Get<engine::Tweens>()
        .To([flying] { return flying ? flying->CanvasPosition() : glm::vec2(0.0f); },
            [flying](glm::vec2 p) {
                if (flying) flying->SetCanvasPosition(p);
            },
            end, duration)
        .SetEase(engine::Ease::OutCirc)
        .SetTarget(sprite)
        .OnComplete([coin, self] {
            // The coin or its owner may be gone by landing time, so both are held as references
            // and checked; without the owner the coin is only hidden.
            if (!coin) return;
            coin->SetActive(false);
            PlayMoney* owner = self.Get();
            if (!owner) return;
            owner->MoneySpritesQueue.push_back(coin);
            owner->PunchTarget();
        });
}

}  // namespace game

namespace game {

void PlayMoney::PunchTarget() {
    engine::Entity* goal = target.Get();
    if (!goal) return;
    auto& tweens = GetRuntime().Get<engine::Tweens>();
    // Coins landing in a row punch once each, from the counter's rest size.
    tweens.KillTweensOf(goal, true);
    tweens.PunchScale(goal, glm::vec3(kLandingPunch, kLandingPunch, 0.0f), kLandingPunchSeconds)
        .SetTarget(goal);
}

}  // namespace game

/*
 * Shows money gains as floating texts, reusing those the scene provides. OnStart queues them; each
 * gain takes the first live text, moves it over the world point and triggers its animation. When
 * gains outnumber texts, the one used longest ago is taken again.
 */
#include "game/economy/bonus.h"

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"

#include <fmt/format.h>

namespace game {

void Bonus::playbonus(glm::vec3 worldpos, float value) {
    // Shifts x and y by at most 0.3 and leaves z alone; the three-argument form then places the
    // text without further scatter.
    const glm::vec2 offset = GetRuntime().Rng("bonus").InsideUnitCircle() * kScatterRadius;
    playbonus(worldpos + glm::vec3(offset, 0.0f), value, true);
}

void Bonus::playbonus(glm::vec3 worldpos, float value, bool norandom) {
    (void)norandom;
    if (engine::Entity* moved = parent.Get()) {
        const engine::Camera* camera = main ? main.Get() : engine::Camera::Main();
        const glm::vec2 screen =
            camera ? camera->WorldToScreen(worldpos) : engine::Canvas::WorldToScreen(worldpos);
        engine::UiRect::Ensure(*moved).SetScreenPosition(screen);
    }
    if (bonustext) bonustext->SetText(fmt::format("+{}$", value));
    if (bonusanimator) bonusanimator->SetTrigger(kFloatTrigger);
}

void MoneyCountPanel::OnStart() {
    BonusQueue.init();
}

void MoneyCountPanel::bonusQueue::init() {
    // Appends without clearing, so a second call would queue each text twice.
    for (const engine::Ref<Bonus>& bonus : bonuses) bonusUIs.push_back(bonus);
}

// From [destroyed, A, B] this returns A and leaves [B, A]. Null means no live text remains, and
// the gain is then not shown.
Bonus* MoneyCountPanel::bonusQueue::TakeNext() {
    // A text destroyed with its screen leaves the round for good.
    while (!bonusUIs.empty()) {
        engine::Ref<Bonus> head = bonusUIs.front();
        bonusUIs.pop_front();
        if (head) {
            bonusUIs.push_back(head);
            return head.Get();
        }
    }
    return nullptr;
}

void MoneyCountPanel::bonusQueue::playbonus(float moneyvalue, glm::vec3 pos) {
    if (Bonus* bonus = TakeNext()) bonus->playbonus(pos, moneyvalue);
}

void MoneyCountPanel::bonusQueue::playbonus(float moneyvalue, glm::vec3 pos, bool m) {
    if (Bonus* bonus = TakeNext()) bonus->playbonus(pos, moneyvalue, m);
}

}  // namespace game

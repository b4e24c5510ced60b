/*
 * Copies health figures from a fighter's panel into a bar fraction and a text. Bind finds the
 * source, subscribes to the panel's health event and shows the present values at once; OnDisable
 * undoes the subscription so that a later enable can bind again.
 */
#include "game/battle/dummy_health_visualizer.h"

#include "game/battle/character_canvas.h"
#include "game/battle/character_handler.h"
#include "game/core/game_manager.h"
#include "game/economy/number_format.h"

namespace game {

void DummyHealthVisualizer::OnEnable() {
    Bind();
}

void DummyHealthVisualizer::Bind() {
    if (!characterHandler) {
        if (const GameManager* gm = GameManager::Instance()) characterHandler = gm->playerCH.Get();
    }
    CharacterHandler* ch = characterHandler.Get();
    if (!characterCanvas && ch) characterCanvas = ch->characterCanvas;
    CharacterCanvas* canvas = characterCanvas.Get();
    // Bind runs on enable and again on start, so an existing subscription ends it here and updates
    // are not handled twice.
    if (!canvas || subscription_) return;
    subscription_ =
        canvas->OnHealthUpdated.Subscribe(this, [this](int current, int maximum) { Show(current, maximum); });
    if (ch) {
        Show(static_cast<int>(ch->buffsAndParams.Health), static_cast<int>(ch->buffsAndParams.TotalHealth));
    }
}

void DummyHealthVisualizer::OnDisable() {
    if (CharacterCanvas* canvas = characterCanvas.Get(); canvas && subscription_) {
        canvas->OnHealthUpdated.Unsubscribe(subscription_);
    }
    subscription_ = {};
}

void DummyHealthVisualizer::Show(int current, int maximum) {
    // Keeps the last picture and avoids a division by zero.
    if (maximum <= 0) return;
    // The casts keep the fraction: 30 of 120 gives 0.25.
    healthFillImage = static_cast<float>(current) / static_cast<float>(maximum);
    healthText = ToKMB(current) + " / " + ToKMB(maximum);
}

}  // namespace game

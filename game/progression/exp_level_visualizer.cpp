/*
 * Draws the experience bar and level label from XPManager, and redraws on its two change events
 * while enabled. Without a manager, Refresh leaves the display as it was.
 */
#include "game/progression/exp_level_visualizer.h"

#include "game/progression/xp_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void ExpLevelVisualizer::OnEnable() {
    if (XPManager* xp = XPManager::Instance()) {
        xp->OnXPChanged.Subscribe(this, [this] { Refresh(); });
        xp->OnLevelChanged.Subscribe(this, [this] { Refresh(); });
    }
    Refresh();
}

void ExpLevelVisualizer::OnDisable() {
    if (XPManager* xp = XPManager::Instance()) {
        xp->OnXPChanged.UnsubscribeAll(this);
        xp->OnLevelChanged.UnsubscribeAll(this);
    }
}

void ExpLevelVisualizer::Refresh() {
    const XPManager* manager = XPManager::Instance();
    if (!manager) return;
    const int prev = manager->XPForPreviousLevel();
    const int next = manager->XPForNextLevel();
    const int xp = XPManager::CurrentXP();
    // With thresholds of 100 and 280, 150 XP is 50 into a span of 180, shown as "50/180".
    const int span = next - prev;
    const int into = xp - prev;
    if (engine::UiSlider* slider = xpSlider.Get()) {
        // A zero span would leave the slider without a range, so it runs from 0 to 1 instead; the
        // text still shows the real span.
        const float maximum = span == 0 ? 1.0f : static_cast<float>(span);
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(maximum);
        slider->SetValueWithoutNotify(std::clamp(static_cast<float>(into), 0.0f, maximum));
    }
    if (ExpText) ExpText->SetText(fmt::format("{0}/{1}", into, span));
    // The level is counted from 0, so 2 reads "Lvl 3".
    if (levelText) levelText->SetText(fmt::format("Lvl {0}", XPManager::CurrentLevel() + 1));
}

void ExpLevelVisualizer::AddExmp(int value) {
    if (XPManager* xp = XPManager::Instance()) xp->AddXP(value);
}

}  // namespace game

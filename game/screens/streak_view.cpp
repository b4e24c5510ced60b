/*
 * Shows the daily streak held by DailyStreakManager and sends the player's claim and close back to
 * it. Enabling the popup finds the manager, subscribes to its updates and redraws; each later
 * update runs Refresh, which refills the day rows and the claim button, while the timer text is
 * renewed on each OnUpdate. The builder at the end creates the rows once, and Refresh shows as
 * many as there are configured days.
 */
#include "game/screens/streak_view.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/ui_image.h"
#include "game/content/game_content.h"
#include "game/screens/view_factory.h"

#include <fmt/format.h>

namespace game {

namespace {

void SetIcon(engine::Entity* icon, const std::string& sprite) {
    // An empty sprite name leaves the present picture alone, so a row that finds no reward sprite
    // keeps the icon it had, at first the coin it was built with.
    if (!icon || sprite.empty()) return;
    if (auto* image = icon->GetComponent<engine::UiImage>())
        image->sprite = icon->GetRuntime().Get<engine::SpriteLibrary>().Get(sprite);
}

}  // namespace

// The index must be a valid position in DayConfigs, since it is not checked here; Refresh passes
// only indexes below the configured count.
void DailyStreakContainer::Init(const DailyStreakManager& manager, int index) {
    dayIndex = index;
    const StreakDayConfig& day = manager.DayConfigs()[static_cast<std::size_t>(index)];
    // A day number of zero or less falls back to the position: index 2 without a number shows "Day
    // 3".
    const int number = day.dayNumber > 0 ? day.dayNumber : index + 1;
    if (TextView* t = dayText.Get()) t->SetText(fmt::format("Day {}", number));
    std::string amount;
    std::string sprite;
    switch (day.rewardType) {
        case RewardType::UnlockWeapons: {
            amount = std::string(kWeaponTypeNames.Name(day.weaponType));
            // Missing content or weapon data leaves the sprite empty, while the weapon's name is
            // still shown as the reward.
            if (GameContent* content = GetRuntime().Find<GameContent>()) {
                const WeaponData* w = content->Weapons().GetWeaponData(day.weaponType);
                if (w) sprite = w->GearSprite(1);
            }
            break;
        }
        case RewardType::Diamonds:
            amount = std::to_string(day.diamondAmount);
            sprite = manager.RewardCurrencyIconDiamond();
            break;
        case RewardType::Coins:
            amount = std::to_string(day.coinAmount);
            sprite = manager.RewardCurrencyIconCoin();
            break;
    }
    if (TextView* t = rewardAmountText.Get()) t->SetText(amount);
    SetIcon(rewardIconImage, sprite);
    SetCompleted(manager.IsDayCompleted(index));
    // The day in progress stands out while the streak still runs.
    const bool today = index == manager.CurrentDayIndex() && !manager.IsStreakExpiredAwaitingReset() &&
                       !manager.AwaitingClaimReset();
    // The mark is switched both ways on each refresh, so it leaves the old row when the current
    // day moves on.
    if (todayMark) todayMark->SetActive(today);
}

void DailyStreakContainer::UpdateProgress(int current, int required) {
    if (TextView* t = targetLevelsText.Get()) t->SetText(fmt::format("{}/{}", current, required));
}

void DailyStreakContainer::SetCompleted(bool done) {
    if (completedTick) completedTick->SetActive(done);
}

void DailyStreakPanel::OnEnable() {
    // The manager is looked up afresh each time the panel is enabled, and the other methods use
    // this stored reference.
    manager = DailyStreakManager::Instance();
    DailyStreakManager* m = manager.Get();
    if (!m) {
        engine::Log::Warning("[DailyStreakPanel] No DailyStreakManager found in scene.");
        return;
    }
    // Clearing first keeps one subscription per panel, however often it is enabled; otherwise one
    // update could run Refresh several times.
    m->OnStreakUpdated.UnsubscribeAll(this);
    m->OnStreakUpdated.Subscribe(this, [this] { Refresh(); });
    // Updates raised while the panel was disabled were not heard, so it catches up at once.
    Refresh();
}

void DailyStreakPanel::OnDisable() {
    if (DailyStreakManager* m = manager.Get()) m->OnStreakUpdated.UnsubscribeAll(this);
}

void DailyStreakPanel::OnUpdate() {
    UpdateTimer();
}

void DailyStreakPanel::Open() {
    GetEntity().SetActive(true);
}

void DailyStreakPanel::Close() {
    // The reset comes before hiding, while the panel is still subscribed. Closing a streak that is
    // still running changes nothing in the manager.
    DailyStreakManager* m = manager.Get();
    // An ended streak that was not claimed gives its rewards up and starts over.
    if (m && m->IsStreakExpiredAwaitingReset()) m->ConfirmAndResetStreak();
    GetEntity().SetActive(false);
}

void DailyStreakPanel::Refresh() {
    DailyStreakManager* m = manager.Get();
    if (!m) return;
    const int days = static_cast<int>(m->DayConfigs().size());
    for (std::size_t i = 0; i < dayContainers.size(); ++i) {
        DailyStreakContainer* view = dayContainers[i].Get();
        if (!view) continue;
        // With five configured days, rows 0 to 4 are filled and rows 5 and 6 hidden. Days beyond
        // the last row get no row, though OnClaimPressed still counts them.
        const bool shown = static_cast<int>(i) < days;
        view->GetEntity().SetActive(shown);
        if (shown) view->Init(*m, static_cast<int>(i));
    }
    if (ButtonView* claim = claimButton.Get()) {
        const bool can = m->CanClaimRewards();
        claim->GetEntity().SetActive(can);
        claim->interactable = can;
    }
    UpdateTimer();
}

void DailyStreakPanel::OnClaimPressed() {
    DailyStreakManager* m = manager.Get();
    // The state is asked again because it may have changed since Refresh last set the button.
    if (!m || !m->CanClaimRewards()) return;
    bool coins = false;
    bool diamonds = false;
    // The reward kinds are collected before the claim, because the completed days may read
    // differently once the streak has been reset. Weapon days set neither flag.
    const auto& configs = m->DayConfigs();
    for (std::size_t i = 0; i < configs.size(); ++i) {
        if (!m->IsDayCompleted(static_cast<int>(i))) continue;
        coins = coins || configs[i].rewardType == RewardType::Coins;
        diamonds = diamonds || configs[i].rewardType == RewardType::Diamonds;
    }
    m->ClaimAllRewardsAndReset();
    // Both flags are overwritten on each successful claim, so they describe the latest one alone.
    playedCoinBurst = coins;
    playedDiamondBurst = diamonds;
    if (coins && coinParticleEffect) coinParticleEffect->SetActive(true);
    if (diamonds && diamondParticleEffect) diamondParticleEffect->SetActive(true);
    Refresh();
}

void DailyStreakPanel::UpdateTimer() {
    TextView* timer = timerText.Get();
    DailyStreakManager* m = manager.Get();
    if (!timer || !m) return;
    // Expiry is tested first, so the countdown is not formatted for an ended streak.
    if (m->IsStreakExpiredAwaitingReset()) {
        timer->SetText("Streak expired");
        return;
    }
    const engine::TimeSpan left = m->GetTimeRemainingForFullStreak();
    // The parts are not padded: 2, 5 and 7 print as "2d 5h : 7m".
    timer->SetText(fmt::format("{}d {}h : {}m", left.Days(), left.Hours(), left.Minutes()));
}

}  // namespace game

namespace game::screens {

namespace {

// Rows advance by 130 + 14 = 144, so the seventh starts at 250 + 6 * 144 = 1114 and ends at 1244,
// 46 above the buttons at 1290. An eighth row would run into them.
constexpr int kDayRows = 7;
constexpr float kRowTop = 250;
constexpr float kRowHeight = 130;
constexpr float kRowGap = 14;

// Builds an empty row; its texts, icon, tick and mark get their real state from Init when the
// panel refreshes.
DailyStreakContainer* AddDayRow(engine::Entity* card, int index, float top) {
    const std::string name = "StreakDay" + std::to_string(index + 1);
    engine::Entity* row = AddPanel(card, name, {40, top, 840, kRowHeight}, Look::Card);
    auto* view = row->AddComponent<DailyStreakContainer>();
    view->dayIndex = index;
    view->todayMark = AddPanel(row, name + "Today", {0, 0, 16, kRowHeight}, Look::Reward);
    view->dayText = AddText(row, name + "Label", {40, 25, 230, 80}, "", Look::Title);
    view->rewardIconImage = AddIcon(row, name + "Icon", {290, 20, 90, 90}, "icon/coin");
    view->rewardAmountText = AddText(row, name + "Reward", {400, 25, 300, 80}, "", Look::Title);
    view->targetLevelsText = AddText(row, name + "Progress", {400, 25, 1, 1}, "", Look::Plain);
    view->targetLevelsText->GetEntity().SetActive(false);  // the streak counts starts, not levels
    view->completedTick = AddIcon(row, name + "Tick", {730, 20, 90, 90}, "icon/check");
    return view;
}

}  // namespace

DailyStreakPanel* BuildStreakPanel(engine::Entity* canvas, engine::Entity* battlePanel) {
    const Modal modal = AddModal(canvas, "StreakPanel", {60, 240, 960, 1480});
    engine::Entity* card = modal.card;
    auto* panel = modal.root->AddComponent<DailyStreakPanel>();
    AddText(card, "StreakTitle", {40, 30, 880, 100}, "DAILY STREAK", Look::Title);
    panel->timerText = AddText(card, "StreakTimer", {40, 140, 880, 80}, "", Look::Plain);
    float top = kRowTop;
    for (int i = 0; i < kDayRows; ++i) {
        panel->dayContainers.emplace_back(AddDayRow(card, i, top));
        top += kRowHeight + kRowGap;
    }
    ButtonView* claim = AddButton(card, "StreakClaim", {60, 1290, 470, 150}, "CLAIM", Look::Reward);
    // The lambdas hold a bare panel pointer, so the panel is also passed as the subscriber, which
    // ties each handler to its owner.
    claim->onClick.Subscribe(panel, [panel] { panel->OnClaimPressed(); });
    panel->claimButton = claim;
    ButtonView* close = AddButton(card, "StreakClose", {570, 1290, 330, 150}, "CLOSE", Look::Secondary);
    close->onClick.Subscribe(panel, [panel] { panel->Close(); });
    panel->closeButton = close;
    // This button sits on the battle panel and not in the popup, so it can be pressed while the
    // popup is hidden.
    ButtonView* open =
        AddButton(battlePanel, "StreakButton", {340, 296, 400, 84}, "DAILY STREAK", Look::Reward);
    open->onClick.Subscribe(panel, [panel] { panel->Open(); });
    return panel;
}

}  // namespace game::screens

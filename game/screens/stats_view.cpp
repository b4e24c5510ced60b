/*
 * Builds the stat upgrade panel, the experience bar and the level-up popup as entity trees, and
 * wires the drawn texts, icons and buttons into the components that drive them. The builders leave
 * the changing texts empty; on the upgrade panel, RefreshPanel passes the refresh on to the
 * buttons and the bar. Prices and player stats come from GameContent while a row is built.
 */
#include "game/screens/stats_view.h"

#include "engine/core/runtime.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_slider.h"
#include "game/art/palette.h"
#include "game/content/game_content.h"

#include <array>

namespace game {

void StatsPanel::RefreshPanel() {
    // The entries are weak in use: one whose button is gone is skipped, and the rest still
    // refresh.
    for (auto& button : upgradeButtons)
        if (UpgradesButton* b = button.Get()) b->Refresh();
    if (ExpLevelVisualizer* bar = experience.Get()) bar->Refresh();
}

}  // namespace game

namespace game::screens {

namespace {

// The name is both the visible label and, after "Stat", the stem of the row's entity names:
// "Health" gives StatHealth, StatHealthValue and StatHealthBuy.
struct StatRow {
    ItemData::UpgradeType type;
    const char* name;
    const char* icon;
};
// The stat's icon tells the rows apart as much as their labels do.
constexpr std::array<StatRow, 3> kStatRows{{
    {ItemData::UpgradeType::Health, "Health", "icon/heart"},
    {ItemData::UpgradeType::Armor, "Armor", "icon/shield"},
    {ItemData::UpgradeType::AttackDamage, "Attack", "icon/sword"},
}};

// Rows advance by 300 + 36 = 336, so the three cards start at 470, 806 and 1142 and the last ends
// at 1442. The first must stay below the level card, which ends at 190 + 240 = 430.
constexpr float kRowTop = 470;
constexpr float kRowHeight = 300;
constexpr float kRowGap = 36;

UpgradesButton* AddStatRow(engine::Entity* panel, const StatRow& stat, float top) {
    engine::Runtime& runtime = panel->GetRuntime();
    const std::string name = std::string("Stat") + stat.name;
    engine::Entity* card = AddPanel(panel, name, {90, top, 900, kRowHeight}, Look::Card);
    AddIcon(card, name + "Icon", {30, 40, 120, 120}, stat.icon);
    auto* button = card->AddComponent<UpgradesButton>();
    button->perktest = AddText(card, name + "Label", {170, 20, 400, 70}, stat.name, Look::Plain);
    button->healthText = AddText(card, name + "Value", {170, 90, 400, 100}, "", Look::Title);
    button->levelText = AddText(card, name + "Level", {30, 200, 240, 70}, "", Look::Plain);
    button->bonusText = AddText(card, name + "Bonus", {290, 200, 280, 70}, "", Look::Plain);
    AddIcon(card, name + "PriceIcon", {600, 24, 70, 70}, "icon/diamond");
    button->upgradeCostText = AddText(card, name + "Price", {680, 20, 190, 80}, "", Look::Title);
    button->upgradeButton = AddButton(card, name + "Buy", {600, 120, 270, 150}, "BUY", Look::Primary);
    button->upgradetype = stat.type;
    // Without content the row is still built, but its stats pointer and prices keep the button's
    // own defaults.
    if (GameContent* content = runtime.Find<GameContent>()) {
        // This points into the content's player data and is no copy, so the content must outlive
        // the button. The two price figures below are copied once and do not follow later changes
        // to the content.
        button->upgradableStatsParam = &content->Fighters().player;
        const StatUpgradePrice& price = content->Progression().Price(stat.type);
        button->defaultPrice = price.defaultPrice;
        button->priceIncreaseFactor = price.priceIncreaseFactor;
    }
    return button;
}

}  // namespace

// The texts share the top 64 pixels, half the width each, and the bar sits on the bottom 36. In
// the 120-high box of the stats panel the bar starts at 84, leaving a gap of 20; a box lower than
// 100 would make them overlap.
ExpLevelVisualizer* AddExperienceBar(engine::Entity* parent, const std::string& name, Box box) {
    constexpr float kTextHeight = 64;
    constexpr float kBarHeight = 36;
    engine::Entity* root = parent->GetRuntime().CreateEntity(name, parent);
    engine::UiRect::Ensure(*root).Place(engine::UiAnchor::TopLeft, {box.x, -box.y}, {box.w, box.h});
    auto* bar = root->AddComponent<ExpLevelVisualizer>();
    bar->levelText = AddText(root, name + "Level", {0, 0, box.w * 0.5f, kTextHeight}, "", Look::Title);
    bar->ExpText =
        AddText(root, name + "Text", {box.w * 0.5f, 0, box.w * 0.5f, kTextHeight}, "", Look::Plain);
    engine::Entity* track =
        AddPanel(root, name + "Track", {0, box.h - kBarHeight, box.w, kBarHeight}, Look::Dim);
    // AddPanel gives the Dim look square corners, so the rounding is set afterwards. Half the
    // height makes the ends semicircles, and the fill uses the same radius to match the track.
    track->GetComponent<engine::UiImage>()->cornerRadius = kBarHeight * 0.5f;
    auto* slider = track->AddComponent<engine::UiSlider>();
    slider->interactable = false;  // it shows the experience, nobody sets it
    engine::Entity* fill = parent->GetRuntime().CreateEntity(name + "Fill", track);
    engine::UiRect::Ensure(*fill).Stretch();
    auto* fillImage = fill->AddComponent<engine::UiImage>(art::Palette::Leaf);
    fillImage->cornerRadius = kBarHeight * 0.5f;
    fillImage->raycastTarget = false;
    slider->SetFillRect(fill->GetComponent<engine::UiRect>());
    bar->xpSlider = slider;
    return bar;
}

StatsPanel* BuildStatsPanel(engine::Entity* canvas, Box area) {
    engine::Entity* panel = AddPanel(canvas, "StatsPanel", area, Look::Plain);
    auto* stats = panel->AddComponent<StatsPanel>();
    AddText(panel, "StatsTitle", {90, 40, 900, 110}, "UPGRADES", Look::Title);
    engine::Entity* player = AddPanel(panel, "PlayerLevelCard", {90, 190, 900, 240}, Look::Card);
    AddText(player, "PlayerLevelTitle", {40, 20, 820, 60}, "Player level", Look::Plain);
    stats->experience = AddExperienceBar(player, "StatsExp", {40, 90, 820, 120});
    float top = kRowTop;
    for (const StatRow& row : kStatRows) {
        // The buttons are stored in table order: Health, Armor, Attack.
        stats->upgradeButtons.emplace_back(AddStatRow(panel, row, top));
        top += kRowHeight + kRowGap;
    }
    return stats;
}

LevelUpDisplayer* BuildLevelUpPanel(engine::Entity* canvas) {
    const Modal modal = AddModal(canvas, "LevelUpPanel", {90, 520, 900, 820});
    engine::Entity* card = modal.card;
    // The component goes on the modal's root, which AddModal has already hidden, and its panel
    // field names that same root, so that showing it brings up the dim and the card together.
    auto* panel = modal.root->AddComponent<LevelUpDisplayer>();
    panel->panel = modal.root;
    AddText(card, "LevelUpTitle", {40, 40, 820, 110}, "LEVEL UP!", Look::Title);
    panel->previousLevelText = AddText(card, "PreviousLevel", {90, 180, 260, 170}, "", Look::Big);
    AddIcon(card, "LevelUpArrow", {390, 205, 120, 120}, "icon/arrow");
    panel->currentLevelText = AddText(card, "CurrentLevel", {550, 180, 260, 170}, "", Look::Big);
    AddIcon(card, "RewardCoinsIcon", {110, 400, 90, 90}, "icon/coin");
    panel->rewardCoinsText = AddText(card, "RewardCoins", {215, 390, 230, 110}, "", Look::Title);
    AddIcon(card, "RewardDiamondsIcon", {470, 400, 90, 90}, "icon/diamond");
    panel->rewardDiamondsText = AddText(card, "RewardDiamonds", {575, 390, 230, 110}, "", Look::Title);
    panel->rvButton = AddButton(card, "LevelUpDouble", {60, 580, 470, 170}, "WATCH AD x2", Look::Reward);
    panel->noThanksButton = AddButton(card, "NoThanks", {570, 580, 270, 170}, "NO THANKS", Look::Secondary);
    return panel;
}

}  // namespace game::screens

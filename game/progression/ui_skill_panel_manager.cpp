/*
 * Builds the tree of node views when the panel opens, keeps it current and drops it on closing.
 * ShowUI spawns the root view, whose Init brings up the rest, and Register collects views in
 * allSkillsData, the list that the refresh, sizing and scrolling steps walk. What is owned and
 * affordable is read anew from the skill manager's nodes and the global coin balance, so Refresh
 * can be repeated without rebuilding the tree.
 */
#include "game/progression/ui_skill_panel_manager.h"

#include "engine/core/log.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "game/economy/coin_manager_global.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

std::string General(float value) {
    // The 1e9 bound keeps the cast well inside the integer's range, and NaN or infinity falls
    // through to the general format: 12 gives "12", 12.5 gives "12.5".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f)
        return std::to_string(static_cast<long long>(value));
    return fmt::format("{:g}", static_cast<double>(value));
}

}  // namespace

void UISkillPanelManager::ActivatePanel() {
    HomeScreenPanels::ActivatePanel();
    ShowUI();
    // Raised last, so listeners find the tree already built and scrolled.
    OnSkillPanelOpened.Raise();
}

void UISkillPanelManager::DeactivatePanel() {
    HomeScreenPanels::DeactivatePanel();
    ClearViews();
}

void UISkillPanelManager::ClearViews() {
    if (engine::Entity* content = skillDataParent.Get()) {
        // Hidden at once: their removal waits for the end of the frame.
        for (engine::Entity* child : content->Children()) {
            child->SetActive(false);
            child->Destroy();
        }
    }
    // Emptied at once, so no later refresh or measurement counts views that are still waiting for
    // removal.
    allSkillsData.clear();
}

void UISkillPanelManager::ShowUI() {
    if (!skillManager) skillManager = SkillManager::Instance();
    ClearViews();
    RefreshTopPanel();
    SkillManager* manager = skillManager.Get();
    // A manager without a root node leaves the tree empty silently; only a missing manager is
    // logged.
    if (manager && manager->skillTreeData.rootNode) {
        if (UISkillData* root = SpawnView()) {
            if (auto* rect = root->GetEntity().GetComponent<engine::UiRect>())
                rect->anchoredPosition = {0, 0};
            root->Init(*manager->skillTreeData.rootNode, this);
        }
    } else if (!manager) {
        engine::Log::Warning("UISkillPanelManager: no SkillManager; the tree stays empty.");
    }
    // The order matters from here: the views must exist before they are refreshed and measured,
    // and the scroll position is computed from the height FitContent sets.
    RefreshViews();
    FitContent();
    ScrollToFirstBuyable();
    GetEntity().SetActive(true);
}

void UISkillPanelManager::Refresh() {
    RefreshTopPanel();
    RefreshViews();
}

void UISkillPanelManager::RefreshTopPanel() {
    // Without a fighter record the base values are the defaults, and the skill values are still
    // added to them.
    const BuffsAndParams base = characterData ? characterData->buffsAndParams : BuffsAndParams{};
    if (TextView* t = attackValaueTxt.Get())
        t->SetText(General(base.AttacksDamage + static_cast<float>(SkillManager::GetAttackSkillValue())));
    if (TextView* t = armorValaueTxt.Get())
        t->SetText(General(base.Armour + static_cast<float>(SkillManager::GetArmorSkillValue())));
    if (TextView* t = healthValaueTxt.Get())
        t->SetText(General(base.TotalHealth + static_cast<float>(SkillManager::GetHealthSkillValue())));
}

void UISkillPanelManager::RefreshViews() {
    SkillManager* manager = skillManager.Get();
    if (!manager) return;
    const int coins = CoinManagerGlobal::Coins();
    const int level = SkillManager::GetPlayerLevel();
    for (const auto& ref : allSkillsData) {
        UISkillData* view = ref.Get();
        if (!view || !view->refSkillInfo) continue;
        const SkillNode& node = *view->refSkillInfo;
        // Both conditions must hold: an available node with minimumPlayerLevel 5 stays locked for
        // a player at level 4, however many coins there are.
        const bool unlocked = manager->IsAvailable(view->skillIndex) && level >= node.minimumPlayerLevel;
        view->RefreshState(unlocked, node.isPurchased, coins >= node.priceToPurchase);
    }
}

UISkillData* UISkillPanelManager::SpawnView() {
    engine::Entity* content = skillDataParent.Get();
    // An empty std::function throws when called, so a missing template yields null, which ShowUI
    // accepts as no tree.
    if (!content || !skillDataTemplate) return nullptr;
    return skillDataTemplate(*content);
}

void UISkillPanelManager::Register(UISkillData* view) {
    if (view) allSkillsData.emplace_back(view);
}

void UISkillPanelManager::FitContent() {
    engine::Entity* content = skillDataParent.Get();
    if (!content) return;
    engine::UiRect& rect = engine::UiRect::Ensure(*content);
    // Pivot and anchors sit at the bottom centre, so the content grows upwards and heights in it
    // count from its lower edge, as ScrollToFirstBuyable expects.
    rect.pivot = {0.5f, 0.0f};
    rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::lowest();
    for (const auto& ref : allSkillsData) {
        const UISkillData* view = ref.Get();
        const engine::UiRect* r = view ? view->GetEntity().GetComponent<engine::UiRect>() : nullptr;
        if (!r) continue;
        // The view's corners in the content's frame: its placement relative to its pivot there.
        const float bottom = r->anchoredPosition.y - r->pivot.y * r->Size().y;
        // A view at y 200 with pivot 0.5 and height 100 spans 150 to 250.
        lowest = std::min(lowest, bottom);
        highest = std::max(highest, bottom + r->Size().y);
    }
    // With no measurable view the starting limits are still crossed, and the content keeps its
    // former size.
    if (lowest > highest) return;
    rect.SetSize({kContentWidth, std::max(0.0f, highest - lowest + kContentMargin)});
}

UISkillData* UISkillPanelManager::FirstBuyable() const {
    const SkillManager* manager = skillManager.Get();
    if (!manager) return nullptr;
    const int coins = CoinManagerGlobal::Coins();
    for (const auto& ref : allSkillsData) {
        UISkillData* view = ref.Get();
        if (view && manager->IsBuyable(view->skillIndex, coins)) return view;
    }
    return nullptr;
}

void UISkillPanelManager::ScrollToFirstBuyable() {
    engine::UiScrollView* scroll = scrollRect.Get();
    engine::Entity* content = skillDataParent.Get();
    if (!scroll || !content) return;
    const engine::UiRect* viewport = scroll->Viewport();
    const engine::UiRect* contentRect = content->GetComponent<engine::UiRect>();
    if (!viewport || !contentRect) return;
    const float viewportHeight = viewport->Size().y;
    const float scrollable = std::max(0.0f, contentRect->Size().y - viewportHeight);
    // Content no taller than the viewport has no scroll range; leaving here also avoids dividing
    // by zero below.
    if (scrollable <= 0.0f) {
        scroll->SetVerticalNormalizedPosition(1.0f);
        return;
    }
    const UISkillData* target = FirstBuyable();
    if (!target) return;
    const engine::UiRect* r = target->GetEntity().GetComponent<engine::UiRect>();
    if (!r) return;
    // The view's vertical middle, whatever its pivot: pivot 0 adds half the height, pivot 0.5 adds
    // nothing.
    const float y = r->anchoredPosition.y + r->Size().y * (0.5f - r->pivot.y);
    // Centres the target where the range allows: with content 2000, viewport 800 and y 1000 the
    // result is (1000 - 400) / 1200 = 0.5. Targets near either end clamp to 0 or 1.
    scroll->SetVerticalNormalizedPosition(std::clamp((y - viewportHeight * 0.5f) / scrollable, 0.0f, 1.0f));
}

}  // namespace game

// UISkillPanelManager: the skill tree panel of the home screen: the player's attack, armour and health
// with their skill values, the scrollable tree of node views, built when the panel opens.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/catalogue_fighters.h"
#include "game/progression/skill_manager.h"
#include "game/progression/ui_skill_data.h"
#include "game/shell/home_screen_panels.h"
#include "game/shell/views.h"

#include <functional>
#include <vector>

namespace engine {
class UiScrollView;
}  // namespace engine

namespace game {

class UISkillPanelManager : public HomeScreenPanels {
public:
    static constexpr float kContentWidth = 1600.0f;  // reference pixels
    static constexpr float kContentMargin = 30.0f;

    engine::Ref<engine::Entity> skillDataParent;  // the scroll view's content
    // The node template: builds one node view under the given parent.
    std::function<UISkillData*(engine::Entity& parent)> skillDataTemplate;
    engine::Ref<engine::UiScrollView> scrollRect;
    const ItemData* characterData = nullptr;  // the player's fighter record
    engine::Ref<TextView> attackValaueTxt, armorValaueTxt, healthValaueTxt;
    engine::Ref<SkillManager> skillManager;
    std::vector<engine::Ref<UISkillData>> allSkillsData;
    engine::Event<> OnSkillPanelOpened;

    void ActivatePanel() override;
    void DeactivatePanel() override;
    void RefreshPanel() override { Refresh(); }

    void ShowUI();
    // The top values and the state of every view, after a purchase or a change of balance.
    void Refresh();
    // A new node view from the template, under the content element.
    UISkillData* SpawnView();
    void Register(UISkillData* view);
    SkillManager* Manager() const { return skillManager.Get(); }

    // The content's height over every view (highest top minus lowest bottom plus the margin).
    void FitContent();
    void ScrollToFirstBuyable();
    // The first view in registration order whose node the player could buy now; none: null.
    UISkillData* FirstBuyable() const;

private:
    void RefreshTopPanel();
    void RefreshViews();
    void ClearViews();
};

}  // namespace game

// The home screen's panels and the bottom navigation that shows one of them at a time.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/shell/views.h"

#include <string>
#include <vector>

namespace game {

// Base of every home-screen panel: the navigation shows and hides it through these three.
class HomeScreenPanels : public engine::Component {
public:
    virtual void ActivatePanel();  // show the panel's object, then refresh it
    virtual void DeactivatePanel();
    virtual void RefreshPanel() {}
};

class ButtonSelectionManager;

// One button of the bottom navigation and the panel it opens; locked below a player level.
class PanelButtons : public engine::Component {
public:
    bool locked = false;
    bool unlockOnFail = false;
    int levelToUnlock = 0;  // displayed player level (stored level + 1)
    engine::Ref<ButtonView> Button;
    engine::Ref<engine::Entity> selectedCanvas;  // the highlight behind the active button
    engine::Ref<engine::Entity> lockSprite;
    engine::Ref<engine::Entity> notificationIcon;
    engine::Ref<HomeScreenPanels> Panel;
    engine::Event<> OnUnlocked;

    void Initialize(ButtonSelectionManager* owner);
    void Activate();
    void Deactivate();
    void CheckLocked();
    void SetNotification(bool show);
    bool IsActive() const;

private:
    bool UnlockRuleHolds() const;
    engine::Ref<ButtonSelectionManager> manager_;
};

// The row of navigation buttons: exactly one is active, and its panel is the one shown.
class ButtonSelectionManager : public engine::Component {
public:
    std::vector<engine::Ref<PanelButtons>> panelButtons;
    engine::Ref<PanelButtons> activePanelButton;

    void OnStart() override;
    void RefreshLocks();
    // Makes `button` the active one (called by the button itself).
    void SetActiveButton(PanelButtons* button);
    PanelButtons* Find(const std::string& panelName) const;
};

}  // namespace game

/*
 * Switches the home screen from one panel to another and works out which navigation buttons are
 * open. A press reaches the button's Activate, which hands the button to the manager. The manager
 * records it and puts the previous button and panel away before the new ones are shown.
 */
#include "game/shell/home_screen_panels.h"

#include "engine/host/profile_store.h"
#include "game/core/profile_keys.h"
#include "game/progression/xp_manager.h"

namespace game {

void HomeScreenPanels::ActivatePanel() {
    GetEntity().SetActive(true);
    RefreshPanel();
}

void HomeScreenPanels::DeactivatePanel() {
    GetEntity().SetActive(false);
}

void PanelButtons::Initialize(ButtonSelectionManager* owner) {
    manager_ = engine::Ref<ButtonSelectionManager>(owner);
    if (selectedCanvas) selectedCanvas->SetActive(false);
    if (ButtonView* button = Button.Get()) {
        // Clearing first keeps a second Initialize from making one press activate twice; it also
        // drops handlers others added earlier.
        button->onClick.Clear();
        button->onClick.Subscribe(this, [this] { Activate(); });
    }
}

bool PanelButtons::IsActive() const {
    return manager_ && manager_->activePanelButton.Get() == this;
}

void PanelButtons::Activate() {
    if (IsActive()) return;
    if (ButtonSelectionManager* manager = manager_.Get()) manager->SetActiveButton(this);
    if (selectedCanvas) selectedCanvas->SetActive(true);
    if (lockSprite) lockSprite->SetActive(false);
    if (HomeScreenPanels* panel = Panel.Get()) panel->ActivatePanel();
}

void PanelButtons::Deactivate() {
    if (selectedCanvas) selectedCanvas->SetActive(false);
    if (HomeScreenPanels* panel = Panel.Get()) panel->DeactivatePanel();
}

// With levelToUnlock 3 the button opens at stored level 2. With unlockOnFail and the failed-level
// preference at 1 it opens from stored level 1.
bool PanelButtons::UnlockRuleHolds() const {
    const int level = XPManager::CurrentLevel() + 1;
    if (level >= levelToUnlock) return true;
    return unlockOnFail && level > 1 && engine::Prefs().GetInt(keys::LevelFailedPref, 0) == 1;
}

// OnUnlocked is raised on every check that finds the button open, not just on the change, so
// listeners must bear repeats.
void PanelButtons::CheckLocked() {
    locked = !UnlockRuleHolds();
    if (ButtonView* button = Button.Get()) button->interactable = !locked;
    if (lockSprite) lockSprite->SetActive(locked);
    if (!locked) OnUnlocked.Raise();
}

void PanelButtons::SetNotification(bool show) {
    locked = !UnlockRuleHolds();
    if (notificationIcon) notificationIcon->SetActive(!locked && show);
}

void ButtonSelectionManager::OnStart() {
    for (auto& button : panelButtons) {
        if (PanelButtons* b = button.Get()) {
            b->Initialize(this);
            if (HomeScreenPanels* panel = b->Panel.Get()) panel->GetEntity().SetActive(false);
        }
    }
    RefreshLocks();
    // This comes last because Activate needs the manager set by Initialize, and the loop above
    // would hide the opened panel again.
    if (!panelButtons.empty() && panelButtons.front()) panelButtons.front()->Activate();
}

void ButtonSelectionManager::RefreshLocks() {
    for (auto& button : panelButtons)
        if (PanelButtons* b = button.Get()) b->CheckLocked();
}

void ButtonSelectionManager::SetActiveButton(PanelButtons* button) {
    PanelButtons* previous = activePanelButton.Get();
    // Recorded before the old button is put away, so IsActive already answers for the new one
    // during Deactivate.
    activePanelButton = engine::Ref<PanelButtons>(button);
    if (previous && previous != button) previous->Deactivate();
}

PanelButtons* ButtonSelectionManager::Find(const std::string& panelName) const {
    for (const auto& button : panelButtons) {
        PanelButtons* b = button.Get();
        if (b && b->Panel && b->Panel->GetEntity().Name() == panelName) return b;
    }
    return nullptr;
}

}  // namespace game

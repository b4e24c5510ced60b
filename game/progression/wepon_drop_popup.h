// WeponDropPopup: the small popup of one deck item, opened from its card: choose or remove it, see its
// details, and buy its next upgrade.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/progression/deck_item.h"
#include "game/shell/views.h"

#include <glm/vec2.hpp>

namespace game {

class DeckManager;
class DeckDisplayer;

class WeponDropPopup : public engine::Component {
public:
    engine::Ref<engine::UiRect> popupRect;
    engine::Ref<engine::UiImage> icon;
    engine::Ref<TextView> nameText;
    engine::Ref<TextView> lvlText;
    engine::Ref<ButtonView> detailsBtn;
    engine::Ref<ButtonView> chooseButton;
    engine::Ref<engine::UiImage> chooseButtonImage;
    engine::Ref<ButtonView> closeButton;
    engine::Ref<ButtonView> upgradeButton;
    engine::Ref<TextView> requiredCoinsText;
    engine::Ref<TextView> partsText;
    engine::Ref<engine::Entity> upgradeNotification;
    DeckItem currentItem;
    engine::Ref<DeckManager> deckManager;
    engine::Ref<engine::UiRect> sourceRect;
    engine::Ref<DeckDisplayer> deckDisplayer;

    void Initialize(const DeckItem& item, engine::UiRect* target);
    // Where a popup of `popupSize` with `pivot` may stand so that all of it lies inside `canvasRect`
    // (canvas units, y up): the nearest such point to `desired`.
    static glm::vec2 ClampToCanvas(glm::vec2 desired, glm::vec2 popupSize, glm::vec2 pivot,
                                   engine::RectF canvasRect);
    void AddListeners();
    void RemoveListeners();
    void OnDetailsButtonClicked();
    void OnChooseButtonClicked();
    void UpdateChooseButtonState();
    void ClosePanel();
    const DeckItem& GetCurrentItem() const { return currentItem; }
    engine::UiRect* GetSourceRect() const { return sourceRect.Get(); }
    void RefreshPopupUI();
    void UpdateUpgradeButton();
    void OnUpgradeButtonClicked();
    bool IsOpen() const { return GetEntity().ActiveSelf(); }

private:
    bool TakeManager(const char* error);
    void Position(engine::UiRect* target);
    void ShowItem();
};

}  // namespace game

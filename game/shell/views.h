// TextView and ButtonView: the text and button slots of the game's panels. They hold what the player
// sees and presses (text, interactable, click), so the game logic and its tests run without any
// drawing; the screens attach the drawn controls to them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"

#include <string>

namespace game {

class TextView : public engine::Component {
public:
    explicit TextView(std::string initial = {}) : text_(std::move(initial)) {}
    const std::string& Text() const { return text_; }
    void SetText(std::string text) {
        if (text == text_) return;
        text_ = std::move(text);
        OnTextChanged.Raise();
    }
    engine::Event<> OnTextChanged;

private:
    std::string text_;
};

class ButtonView : public engine::Component {
public:
    explicit ButtonView(std::string label = {}) : label(std::move(label)) {}

    std::string label;
    bool interactable = true;
    // Cleared and re-filled when a panel re-wires its buttons ("fresh listeners").
    engine::Event<> onClick;

    // A press as the player makes it: ignored while hidden or not interactable.
    bool Press() {
        if (!interactable || !IsActiveAndEnabled()) return false;
        onClick.Raise();
        return true;
    }
    bool Visible() const { return GetEntity().ActiveInHierarchy(); }
};

// Panels are shown and hidden by activating their object.
inline void SetShown(engine::Component* c, bool shown) {
    if (c) c->GetEntity().SetActive(shown);
}
inline bool IsShown(const engine::Component* c) {
    return c && c->GetEntity().ActiveInHierarchy();
}

}  // namespace game

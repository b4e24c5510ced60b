// UiGroup and UiClip: what a UI subtree inherits from above. A group multiplies the subtree's opacity
// and gates its touches; a clip confines the subtree's drawing and touches to its rect.
#pragma once

#include "engine/ui/ui_rect.h"

namespace engine {

class UiGroup : public UiPart {
public:
    float alpha = 1.0f;
    // Off: controls in the subtree ignore touches, though their elements still stop them.
    bool interactable = true;
    // Off: touches pass through the subtree's elements to whatever lies beneath.
    bool blocksRaycasts = true;
    // Starts afresh instead of combining with the groups above.
    bool ignoreParentGroups = false;

    // Visible, touchable and usable at once, or none of it (how panels are shown and hidden).
    void SetVisible(bool visible) {
        alpha = visible ? 1.0f : 0.0f;
        interactable = visible;
        blocksRaycasts = visible;
    }

    // What the groups above an entity (its own included) allow, combined.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    State Apply(State parent) const {
        if (ignoreParentGroups) return {alpha, interactable, blocksRaycasts};
        return {parent.alpha * alpha, parent.interactable && interactable,
                parent.blocksRaycasts && blocksRaycasts};
    }
    static State StateAt(const Entity& entity);

protected:
    void AttachInstance() override;
    void DetachInstance() override;
};

class UiClip : public UiPart {
protected:
    void AttachInstance() override;
    void DetachInstance() override;
};

}  // namespace engine

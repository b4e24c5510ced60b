#include "engine/ui/ui_group.h"

#include "engine/core/entity.h"

namespace engine {

UiGroup::State UiGroup::StateAt(const Entity& entity) {
    // Every combination is a product, so it can be taken from the bottom up, stopping at a group that
    // ignores the ones above it.
    State s;
    for (const Entity* e = &entity; e; e = e->Parent()) {
        const UiRect* r = e->GetComponent<UiRect>();
        const UiGroup* g = r ? r->Group() : nullptr;
        if (!g || !g->IsActiveAndEnabled()) continue;
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        if (g->ignoreParentGroups) break;
    }
    return s;
}

void UiGroup::AttachInstance() {
    UiPart::AttachInstance();
    rect_->SetGroup(this);
}

void UiGroup::DetachInstance() {
    if (UiRect* r = rect_.Get(); r && r->Group() == this) r->SetGroup(nullptr);
}

void UiClip::AttachInstance() {
    UiPart::AttachInstance();
    rect_->SetClip(this);
}

void UiClip::DetachInstance() {
    if (UiRect* r = rect_.Get(); r && r->Clip() == this) r->SetClip(nullptr);
}

}  // namespace engine

#include "engine/world/ui_world_follower.h"

#include "engine/core/entity.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"

#include <algorithm>

namespace engine {

// ---------------------------------------------------------------------------------------------- follower

void UiWorldFollower::Follow(Entity* target, glm::vec2 offset) {
    target_ = target;
    following_ = target != nullptr;
    worldOffset = offset;
    if (!following_) SetHidden(false);
    Place();
}

void UiWorldFollower::SetHidden(bool hidden) {
    if (hidden == hiddenForTarget_) return;
    // Only our own hiding is undone: an element the game hid stays hidden.
    if (hidden && !GetEntity().ActiveSelf()) return;
    hiddenForTarget_ = hidden;
    GetEntity().SetActive(!hidden);
}

bool UiWorldFollower::Place() {
    if (IsDestroying() || GetEntity().IsDestroying() || !following_) return false;
    const Entity* followed = target_.Get();
    if (!followed || followed->IsDestroying()) {
        if (destroyWithTarget) {
            GetEntity().Destroy();
        } else {
            SetHidden(true);
        }
        return false;
    }
    if (!followed->ActiveInHierarchy()) {
        SetHidden(true);
        return false;
    }
    SetHidden(false);

    const RenderSystem* render = GetRuntime().Find<RenderSystem>();
    const Camera* camera = render ? render->MainCamera() : nullptr;
    UiRect* rect = Rect();
    const Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (!camera || !canvas) return false;
    const glm::vec3 at = followed->Position() + glm::vec3(worldOffset, 0.0f);
    rect->SetCanvasPosition(canvas->ScreenToCanvas(camera->WorldToScreen(at)) + canvasOffset);
    return true;
}

void UiWorldFollower::AttachInstance() {
    UiPart::AttachInstance();
    // Its place is its target's; a layout group above must not move it back into a row.
    if (UiRect* rect = Rect()) rect->ignoreLayout = true;
    GetRuntime().Get<UiWorldFollowers>().Add(this);
}

void UiWorldFollower::DetachInstance() {
    if (auto* followers = GetRuntime().Find<UiWorldFollowers>()) followers->Remove(this);
}

// ---------------------------------------------------------------------------------------------- module

void UiWorldFollowers::Remove(UiWorldFollower* follower) {
    std::erase(followers_, follower);
}

void UiWorldFollowers::OnAfterLateUpdate() {
    // By reference: placing one follower may destroy or hide others (and their parents).
    placing_.clear();
    for (UiWorldFollower* f : followers_) placing_.emplace_back(f);
    for (const Ref<UiWorldFollower>& f : placing_) {
        // Switched off, a follower stays where it is; on a hidden entity it still watches its target.
        if (UiWorldFollower* follower = f.Get(); follower && follower->Enabled()) follower->Place();
    }
}

}  // namespace engine

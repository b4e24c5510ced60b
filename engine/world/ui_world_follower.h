// UiWorldFollower: keeps a UI element over a world object (a health bar over a fighter, a damage
// label over an enemy) by projecting the object through the main camera every frame, after every
// update and late update, so the element sits where the object is drawn that frame.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_rect.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

class UiWorldFollower : public UiPart {
public:
    glm::vec2 worldOffset{0.0f};   // from the target's position, world units (above its head)
    glm::vec2 canvasOffset{0.0f};  // then in the canvas's reference pixels, y up
    // When the target is destroyed: the element goes too, or stays hidden for another target.
    bool destroyWithTarget = true;

    // Starts following (and places the element at once); null stops following and leaves it where it is.
    void Follow(Entity* target, glm::vec2 offset = {0.0f, 0.0f});
    Entity* Target() const { return target_.Get(); }

    // Puts the element over its target now. False when it cannot: no target, no camera, no canvas,
    // or the target is inactive (the element is then hidden until the target shows again).
    bool Place();
    // Hidden by the follower itself, for a target that is inactive or gone.
    bool HiddenForTarget() const { return hiddenForTarget_; }

protected:
    void AttachInstance() override;
    void DetachInstance() override;

private:
    void SetHidden(bool hidden);

    Ref<Entity> target_;
    bool following_ = false;  // a target was given: its loss ends or hides the element
    bool hiddenForTarget_ = false;
};

// The module that places every follower once a frame, inactive ones included (a follower hidden for
// its target has to notice the target coming back).
class UiWorldFollowers : public Module {
public:
    explicit UiWorldFollowers(Runtime& /*runtime*/) {}

    void OnAfterLateUpdate() override;

    void Add(UiWorldFollower* follower) { followers_.push_back(follower); }
    void Remove(UiWorldFollower* follower);

private:
    std::vector<UiWorldFollower*> followers_;
    std::vector<Ref<UiWorldFollower>> placing_;  // reused every frame: placing may destroy followers
};

}  // namespace engine

// WorldDrawable: base of components drawn in the world (sprites, world texts, particles, trails),
// ordered by sorting layer, then order in layer, then creation.
#pragma once

#include "engine/core/component.h"
#include "engine/render/renderer.h"

namespace engine {

class Camera;

class WorldDrawable : public Component {
public:
    int sortingLayer = 0;
    int orderInLayer = 0;

    virtual void Draw(Renderer& renderer, const Camera& camera) = 0;

protected:
    // Registered for its whole life (drawn only while active and enabled), so that derived classes
    // may override every lifecycle hook without calling up.
    void AttachInstance() override;
    void DetachInstance() override;
};

}  // namespace engine

// RenderSystem: draws a frame: the world's drawables through the main camera, then the screen-space
// layers (the UI canvas, overlays) and the screen-change fade, into the current Renderer.
#pragma once

#include "engine/core/runtime.h"
#include "engine/render/renderer.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class WorldDrawable;
class Camera;

class RenderSystem : public Module {
public:
    explicit RenderSystem(Runtime& runtime);
    ~RenderSystem() override;

    // Headless runs keep the null renderer; the window installs the SDL one.
    void SetRenderer(std::unique_ptr<Renderer> renderer);
    Renderer& GetRenderer() const { return *renderer_; }

    // The 9:16 game area inside the output, letterboxed; everything is drawn and hit-tested there.
    RectF Viewport() const;

    // Screen-space layers drawn after the world in ascending order (the UI canvas uses 100).
    int AddScreenLayer(int order, std::function<void(Renderer&)> draw);
    void RemoveScreenLayer(int id);

    void Register(WorldDrawable* drawable);
    void Unregister(WorldDrawable* drawable);

    void Draw();

private:
    Runtime& runtime_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<WorldDrawable*> drawables_;
    struct Layer {
        int id;
        int order;
        std::function<void(Renderer&)> draw;
    };
    std::vector<Layer> layers_;
    int lastLayerId_ = 0;
};

}  // namespace engine

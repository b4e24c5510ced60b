// RenderSystem: draws a frame: the world's drawables through the main camera, then the screen-space
// layers (the UI canvas, overlays) and the screen-change fade, into the current Renderer.
#pragma once

#include "engine/core/runtime.h"
#include "engine/render/renderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class WorldDrawable;
class Camera;

class RenderSystem : public Module {
public:
    // Width over height of the game area.
    static constexpr float kAspect = 9.0f / 16.0f;

    explicit RenderSystem(Runtime& runtime);
    ~RenderSystem() override;

    // Headless runs keep the null renderer; the window installs the SDL one. Textures made by the
    // old renderer are gone: owners of textures watch RendererGeneration() and make them again.
    void SetRenderer(std::unique_ptr<Renderer> renderer);
    Renderer& GetRenderer() const { return *renderer_; }
    std::uint32_t RendererGeneration() const { return generation_; }

    // The 9:16 game area inside the output, letterboxed; everything is drawn and hit-tested there.
    RectF Viewport() const;
    // The largest 9:16 rectangle centred in an output of that size, on whole pixels.
    static RectF LetterboxViewport(glm::ivec2 output);

    // Screen-space layers drawn after the world in ascending order (the UI canvas uses 100); layers
    // of equal order draw in the order they were added. Returns an id for RemoveScreenLayer.
    int AddScreenLayer(int order, std::function<void(Renderer&)> draw);
    void RemoveScreenLayer(int id);

    void Register(WorldDrawable* drawable);
    void Unregister(WorldDrawable* drawable);
    std::size_t DrawableCount() const { return drawables_.size(); }

    // Cameras register for their life; the main one is the last registered that is active and enabled.
    void RegisterCamera(Camera* camera);
    void UnregisterCamera(Camera* camera);
    Camera* MainCamera() const;

    // Colour of the bars around the game area, and the game area's ground: what shows where neither
    // the camera's background nor anything drawn covers it. The frame is cleared once, with the
    // ground (or the main camera's own background), so nothing fills the game area a second time.
    Color letterboxColor = Color::Black();
    Color groundColor = Color::Rgb(0x202020);

    void Draw();

    // The colour the game area is cleared with this frame.
    Color ClearColor() const;

private:
    void DrawWorld(const Camera& camera);
    void FillLetterbox(Renderer& r, RectF viewport) const;

    Runtime& runtime_;
    std::unique_ptr<Renderer> renderer_;
    std::uint32_t generation_ = 1;

    struct Entry {
        WorldDrawable* drawable;
        std::uint64_t sequence;  // registration order, the last sort key
    };
    std::vector<Entry> drawables_;
    std::vector<Entry> sorted_;  // reused every frame
    std::vector<Camera*> cameras_;
    std::uint64_t nextSequence_ = 0;

    struct Layer {
        int id;
        int order;
        std::function<void(Renderer&)> draw;
        bool removed = false;
    };
    std::vector<Layer> layers_;
    std::vector<Layer> pendingLayers_;  // added while drawing
    int lastLayerId_ = 0;
    bool drawing_ = false;
};

}  // namespace engine

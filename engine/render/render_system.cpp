/*
 * Composes each frame: bars around the viewport, then the world through the main camera, then the
 * screen layers, then the fade. Drawables and cameras register as plain pointers and must
 * unregister before they die. Screen layers may add or remove layers while they are being drawn;
 * drawing_ defers those changes until the layer loop is over. The renderer can be replaced, and a
 * generation number tells holders of the old one that it is gone.
 */
#include "engine/render/render_system.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/world_drawable.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Starting with a null renderer means renderer_ can be used without a check; SetRenderer keeps it
// that way.
RenderSystem::RenderSystem(Runtime& runtime)
    : runtime_(runtime), renderer_(std::make_unique<NullRenderer>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
    if (!renderer) {
        Log::Warning("RenderSystem: no renderer given; keeping a null renderer");
        renderer = std::make_unique<NullRenderer>();
    }
    // The previous renderer is destroyed here, so pointers to it are dead from now on.
    renderer_ = std::move(renderer);
    ++generation_;
}

// ---------------------------------------------------------------------------------------------- viewport

RectF RenderSystem::LetterboxViewport(glm::ivec2 output) {
    if (output.x <= 0 || output.y <= 0) return {};
    const float outW = static_cast<float>(output.x);
    const float outH = static_cast<float>(output.y);
    float w = outW;
    // Tries the full width first; if the matching height does not fit, the full height is used and
    // the width follows from it.
    float h = std::round(outW / kAspect);
    if (h > outH) {
        h = outH;
        w = std::min(outW, std::round(outH * kAspect));
    }
    // Rounding down keeps the corner on a whole pixel: a view 100 wide in an output of 101 starts
    // at 0 and leaves the spare pixel on the right.
    return RectF{std::floor((outW - w) * 0.5f), std::floor((outH - h) * 0.5f), w, h};
}

RectF RenderSystem::Viewport() const {
    return LetterboxViewport(renderer_->OutputSize());
}

// ---------------------------------------------------------------------------------------------- layers

int RenderSystem::AddScreenLayer(int order, std::function<void(Renderer&)> draw) {
    const int id = ++lastLayerId_;
    // Stable by insertion: a new layer goes after every layer of the same order.
    auto at = std::upper_bound(layers_.begin(), layers_.end(), order,
                               [](int o, const Layer& layer) { return o < layer.order; });
    if (drawing_) {
        // Inserting would move the function being called; the new layer draws from the next frame.
        pendingLayers_.push_back(Layer{id, order, std::move(draw)});
        return id;
    }
    layers_.insert(at, Layer{id, order, std::move(draw)});
    return id;
}

void RenderSystem::RemoveScreenLayer(int id) {
    // Erasing now would shift the elements under Draw's loop and could destroy the function that
    // is running, so the layer is only marked. Draw skips marked layers, even one removed earlier
    // in the same frame.
    if (drawing_) {
        for (auto& layer : layers_) {
            if (layer.id == id) layer.removed = true;
        }
        // The loop does not walk the pending list, so a layer added and removed within one frame
        // can go at once.
        std::erase_if(pendingLayers_, [id](const Layer& layer) { return layer.id == id; });
        return;
    }
    std::erase_if(layers_, [id](const Layer& layer) { return layer.id == id; });
}

// ---------------------------------------------------------------------------------------------- drawables

void RenderSystem::Register(WorldDrawable* drawable) {
    if (!drawable) return;
    // The sequence number records registration order, which DrawWorld uses to settle ties.
    drawables_.push_back(Entry{drawable, nextSequence_++});
}

void RenderSystem::Unregister(WorldDrawable* drawable) {
    auto it = std::find_if(drawables_.begin(), drawables_.end(),
                           [drawable](const Entry& e) { return e.drawable == drawable; });
    if (it != drawables_.end()) drawables_.erase(it);
}

void RenderSystem::RegisterCamera(Camera* camera) {
    if (camera) cameras_.push_back(camera);
}

void RenderSystem::UnregisterCamera(Camera* camera) {
    std::erase(cameras_, camera);
}

Camera* RenderSystem::MainCamera() const {
    // Searches from the newest registration back, so disabling the newest camera brings back the
    // one before it.
    for (auto it = cameras_.rbegin(); it != cameras_.rend(); ++it) {
        if ((*it)->IsActiveAndEnabled()) return *it;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------- frame

void RenderSystem::Draw() {
    Renderer& r = *renderer_;
    const RectF viewport = Viewport();
    Camera* camera = MainCamera();
    r.BeginFrame(ClearColor());
    FillLetterbox(r, viewport);
    // Pushed after the bars, which lie outside the viewport and would otherwise be clipped away.
    r.PushClip(viewport);
    if (camera) DrawWorld(*camera);

    drawing_ = true;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (!layers_[i].removed && layers_[i].draw) layers_[i].draw(r);
    }
    drawing_ = false;
    std::erase_if(layers_, [](const Layer& layer) { return layer.removed; });
    for (auto& layer : pendingLayers_) {
        // Same placement rule as in AddScreenLayer: pending layers of equal order keep the order
        // in which they were added.
        auto at = std::upper_bound(layers_.begin(), layers_.end(), layer.order,
                                   [](int o, const Layer& l) { return o < l.order; });
        layers_.insert(at, std::move(layer));
    }
    pendingLayers_.clear();

    const float fade = runtime_.FadeAmount();
    if (fade > 0.0f) {
        const Color c = runtime_.FadeColor();
        // Covers the world and the layers but not the bars. A fade colour with alpha 0.8 at amount
        // 0.5 is drawn with alpha 0.4; amounts above 1 count as 1.
        r.FillRect(viewport, c.WithAlpha(c.a * std::min(fade, 1.0f)));
    }
    r.PopClip();
    r.EndFrame();
}

Color RenderSystem::ClearColor() const {
    const Camera* camera = MainCamera();
    if (!camera || camera->background.a <= 0.0f) return groundColor;
    const Color bg = camera->background;
    // Below full opacity the two colours are mixed: alpha 0.25 gives a quarter background and
    // three quarters ground, with the ground's own alpha kept.
    if (bg.a >= 1.0f) return bg;
    // A see-through background lies on the ground; mixed here, it still costs a single clear.
    return Color::Lerp(groundColor, bg.WithAlpha(groundColor.a), bg.a);
}

void RenderSystem::FillLetterbox(Renderer& r, RectF vp) const {
    const glm::ivec2 out = r.OutputSize();
    const float w = static_cast<float>(out.x), h = static_cast<float>(out.y);
    const float right = vp.x + vp.w, bottom = vp.y + vp.h;
    // The side bars take the full height and the other two only the viewport's width, so no corner
    // is filled twice.
    if (vp.x > 0.0f) r.FillRect({0.0f, 0.0f, vp.x, h}, letterboxColor);
    if (right < w) r.FillRect({right, 0.0f, w - right, h}, letterboxColor);
    if (vp.y > 0.0f) r.FillRect({vp.x, 0.0f, vp.w, vp.y}, letterboxColor);
    if (bottom < h) r.FillRect({vp.x, bottom, vp.w, h - bottom}, letterboxColor);
}

void RenderSystem::DrawWorld(const Camera& camera) {
    // Works on a reused copy, leaving drawables_ in registration order.
    sorted_.clear();
    for (const Entry& e : drawables_) {
        if (e.drawable->IsActiveAndEnabled() && !e.drawable->IsDestroying()) sorted_.push_back(e);
    }
    // Layer comes first, then order within it: layer 0 with order 9 is drawn before layer 1 with
    // order 0. Sequence numbers differ, so the result is fixed although std::sort is not stable.
    std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
        if (a.drawable->sortingLayer != b.drawable->sortingLayer) {
            return a.drawable->sortingLayer < b.drawable->sortingLayer;
        }
        if (a.drawable->orderInLayer != b.drawable->orderInLayer) {
            return a.drawable->orderInLayer < b.drawable->orderInLayer;
        }
        return a.sequence < b.sequence;
    });
    for (const Entry& e : sorted_) e.drawable->Draw(*renderer_, camera);
}

}  // namespace engine

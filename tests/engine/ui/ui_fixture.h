// Shared by the UI tests: a renderer that records every call (vertices included), and a fixture with
// a runtime, that renderer at a chosen output size, and a canvas to build on.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/touch_script.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <ostream>

namespace engine {
inline void PrintTo(const RectF& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}
}  // namespace engine
namespace glm {
inline void PrintTo(const vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace glm

namespace uitest {

using namespace engine;

class RecordingRenderer : public Renderer {
public:
    enum class Kind { Texture, Fill, Geometry, Text, PushClip, PopClip };
    struct Call {
        Call(Kind k, RectF b, RectF s, Color c) : kind(k), box(b), src(s), color(c) {}
        Kind kind;
        RectF box;  // destination, clip or text box
        RectF src;
        Color color;
        TextureId texture = 0;
        float angle = 0.0f;
        Material material = Material::Normal;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::string text;
        TextStyle style;
    };

    explicit RecordingRenderer(glm::ivec2 output) : output_(output) {}

    std::vector<Call> calls;
    std::vector<Call> Of(Kind kind) const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.kind == kind) out.push_back(c);
        }
        return out;
    }

    glm::ivec2 OutputSize() const override { return output_; }
    TextureId CreateTexture(int width, int height, const std::uint8_t*, int) override {
        sizes_.push_back({width, height});
        return static_cast<TextureId>(sizes_.size());
    }
    void DestroyTexture(TextureId) override {}
    glm::ivec2 TextureSize(TextureId t) const override {
        return t >= 1 && t <= sizes_.size() ? sizes_[t - 1] : glm::ivec2(0);
    }
    void BeginFrame(Color) override { calls.clear(); }
    void DrawTexture(TextureId texture, RectF src, RectF dst, float angle, glm::vec2, Color tint, bool, bool,
                     Material material) override {
        Call c(Kind::Texture, dst, src, tint);
        c.texture = texture;
        c.angle = angle;
        c.material = material;
        calls.push_back(c);
    }
    void FillRect(RectF dst, Color color) override { calls.push_back(Call(Kind::Fill, dst, {}, color)); }
    void DrawGeometry(const Vertex* v, int vc, const int* idx, int ic, TextureId texture) override {
        Call c(Kind::Geometry, {}, {}, vc > 0 ? v[0].color : Color{});
        c.texture = texture;
        c.vertices.assign(v, v + vc);
        c.indices.assign(idx, idx + ic);
        calls.push_back(c);
    }
    void PushClip(RectF clip) override { calls.push_back(Call(Kind::PushClip, clip, {}, {})); }
    void PopClip() override { calls.push_back(Call(Kind::PopClip, {}, {}, {})); }
    glm::vec2 MeasureText(std::string_view text, const TextStyle& style) override {
        return {static_cast<float>(text.size()) * style.pixelSize * 0.5f, style.pixelSize};
    }
    void DrawText(std::string_view text, RectF box, const TextStyle& style) override {
        Call c(Kind::Text, box, {}, style.color);
        c.text = std::string(text);
        c.style = style;
        calls.push_back(c);
    }
    void EndFrame() override {}
    bool ReadPixels(std::vector<std::uint32_t>&, int&, int&) override { return false; }

private:
    glm::ivec2 output_;
    std::vector<glm::ivec2> sizes_;
};

// Runtime, recording renderer (default: the reference size, so screen and canvas pixels coincide
// apart from the flipped y) and a root canvas.
class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(glm::ivec2 output = {1080, 1920}) {
        auto r = std::make_unique<RecordingRenderer>(output);
        renderer = r.get();
        runtime.Get<RenderSystem>().SetRenderer(std::move(r));
        canvasEntity = runtime.CreateEntity("Canvas");
        canvas = canvasEntity->AddComponent<Canvas>();
    }

    // An element under `parent` (the canvas when null), placed by anchor point.
    Entity* Element(const std::string& name, UiAnchor anchor, glm::vec2 offset, glm::vec2 size,
                    Entity* parent = nullptr) {
        Entity* e = runtime.CreateEntity(name, parent ? parent : canvasEntity);
        e->AddComponent<UiRect>()->Place(anchor, offset, size);
        return e;
    }
    // A plain-colour image element centred at a canvas point (y up).
    Entity* Box(const std::string& name, glm::vec2 canvasCentre, glm::vec2 size, Entity* parent = nullptr) {
        Entity* e = Element(name, UiAnchor::BottomLeft, canvasCentre, size, parent);
        e->GetComponent<UiRect>()->pivot = glm::vec2(0.5f);
        e->AddComponent<UiImage>(Color::Rgb(0x808080));
        return e;
    }
    // Screen point of a canvas point (the canvas has y up, the screen y down).
    glm::vec2 Screen(glm::vec2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }

    void DrawFrame() {
        renderer->BeginFrame(Color::Black());
        runtime.Get<UiSystem>().Draw(*renderer);
    }

    Runtime runtime;
    RecordingRenderer* renderer = nullptr;
    Entity* canvasEntity = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace uitest

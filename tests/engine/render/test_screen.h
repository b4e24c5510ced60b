// A screen with every kind of thing the renderer draws: painted wheels, shapes and badges as world
// sprites (tinted, rotated, flipped, greyscale), world text, plain-colour geometry, a rounded fill and
// a screen layer with a title and a button. Used by the software-renderer and the window tests.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "tests/engine/render/test_colours.h"

#include <array>
#include <string>

namespace testscreen {

using namespace engine;
using namespace testcolours;

inline constexpr Color kButtonColor = kLeaf;

// The button's rectangle in output pixels: the lower middle of the viewport.
inline RectF ButtonRect(RectF viewport) {
    const float w = viewport.w * 0.56f, h = viewport.h * 0.085f;
    return RectF{std::floor(viewport.x + (viewport.w - w) * 0.5f),
                 std::floor(viewport.y + viewport.h * 0.86f), std::floor(w), std::floor(h)};
}

// Toothed wheels of the test's own (a star for the teeth, a disc, a hole), shaded and numbered.
inline void RegisterWheels(SpriteLibrary& library) {
    const std::array<Color, 3> bodies = {kBrass, kCopper, kSteel};
    for (int i = 0; i < 3; ++i) {
        library.Register("test/wheel/" + std::to_string(i + 1), {160, 160, {0.5f, 0.5f}, 106.0f, {}},
                         [body = bodies[i], i](SpritePainter& p) {
                             const glm::vec2 c{78.0f, 76.0f};
                             p.Star(c, 72.0f, 58.0f, 8 + 2 * i, 0.0f,
                                    Fill::Radial(Shade(body, 0.35f), Shade(body, -0.3f))
                                        .WithOutline(Shade(body, -0.6f), 3.0f)
                                        .WithShadow(Color{0, 0, 0, 0.4f}, {2, 6}));
                             p.Circle(c, 44.0f, Fill::Solid(Shade(body, -0.1f)));
                             p.EraseCircle(c, 10.0f);
                             p.Label(std::to_string(i + 1), c + glm::vec2{0, 26}, 34.0f, kCream, true, 3.0f);
                         });
    }
}

// Small coloured badges: a shape, an outline and a highlight, in a row of their own.
inline void RegisterBadges(SpriteLibrary& library) {
    const std::array<Color, 6> colours = {kGold, kSky, kEmber, kLeaf, kViolet, kTangerine};
    for (int i = 0; i < 6; ++i) {
        library.Register("test/badge/" + std::to_string(i), {}, [c = colours[i], i](SpritePainter& p) {
            const Fill fill =
                Fill::Vertical(Shade(c, 0.3f), Shade(c, -0.2f)).WithOutline(Shade(c, -0.7f), 6.0f);
            if (i % 2 == 0) {
                p.RegularPolygon(p.Centre(), 56.0f, 3 + i, 0.0f, fill);
            } else {
                p.RoundedRect({12, 12, 104, 104}, 8.0f * i, fill);
            }
            p.Line({36, 40}, {92, 40}, 8.0f, Color::White().WithAlpha(0.5f));
        });
    }
}

inline Entity* Place(Runtime& rt, SpriteLibrary& library, const char* sprite, glm::vec2 at, float size,
                     Color tint = Color::White()) {
    Entity* e = rt.CreateEntity(sprite);
    e->SetPosition({at.x, at.y, 0.0f});
    auto* r = e->AddComponent<SpriteRenderer>(library.Get(sprite));
    r->size = {size, size};
    r->color = tint;
    return e;
}

// Builds the screen into `rt` (whose RenderSystem already has its renderer).
inline void Build(Runtime& rt) {
    SpriteLibrary& library = rt.Get<SpriteLibrary>();
    RegisterWheels(library);
    RegisterBadges(library);
    RenderSystem& system = rt.Get<RenderSystem>();

    Entity* eye = rt.CreateEntity("camera");
    eye->AddComponent<Camera>()->orthographicSize = 5.0f;

    // Wheels along the top, the middle one turned and drawn above its neighbours.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "test/wheel/" + std::to_string(i + 1);
        Entity* g = Place(rt, library, name.c_str(), {-1.8f + 1.8f * i, 2.7f}, 1.55f);
        if (i == 1) {
            g->SetRotation(15.0f);
            g->GetComponent<SpriteRenderer>()->orderInLayer = 1;
        }
    }

    // Shapes, tinted.
    const std::array<const char*, 6> shapes = {"shape/circle",  "shape/ring", "shape/rounded_rect",
                                               "shape/hexagon", "shape/star", "shape/triangle"};
    const std::array<Color, 6> tints = {kSky, kGold, kViolet, kLeaf, kTangerine, kEmber};
    for (int i = 0; i < 6; ++i) Place(rt, library, shapes[i], {-2.25f + 0.9f * i, 1.25f}, 0.72f, tints[i]);

    // Badges in their own colours, and the white shapes again untinted.
    for (int i = 0; i < 6; ++i) {
        const std::string name = "test/badge/" + std::to_string(i);
        Place(rt, library, name.c_str(), {-2.25f + 0.9f * i, 0.2f}, 0.74f);
        Place(rt, library, shapes[i], {-2.25f + 0.9f * i, -0.7f}, 0.6f);
    }

    // A locked wheel in greyscale, a turned star, a flipped panel tile.
    Entity* locked = Place(rt, library, "test/wheel/1", {-1.8f, -2.7f}, 1.1f);
    locked->GetComponent<SpriteRenderer>()->material = Material::Greyscale;
    Place(rt, library, "shape/star", {0.0f, -2.7f}, 0.9f, kGold)->SetRotation(36.0f);
    Entity* tile = Place(rt, library, "shape/panel", {1.8f, -2.7f}, 1.0f, kSky);
    tile->GetComponent<SpriteRenderer>()->flipY = true;

    Entity* label = rt.CreateEntity("label");
    label->SetPosition({0.0f, 1.85f, 0.0f});
    auto* text = label->AddComponent<WorldText>("Wheels, shapes and badges", 0.24f);
    text->color = kMist;

    // The title bar (geometry), the title and the button, in screen space.
    system.AddScreenLayer(100, [&system](Renderer& r) {
        const RectF vp = system.Viewport();
        const RectF bar{vp.x + vp.w * 0.04f, vp.y + vp.h * 0.025f, vp.w * 0.92f, vp.h * 0.075f};
        const Color top = kSlateLight, bottom = kSlate;
        const std::array<Vertex, 4> quad = {{{{bar.x, bar.y}, top, {0, 0}},
                                             {{bar.x + bar.w, bar.y}, top, {1, 0}},
                                             {{bar.x + bar.w, bar.y + bar.h}, bottom, {1, 1}},
                                             {{bar.x, bar.y + bar.h}, bottom, {0, 1}}}};
        const std::array<int, 6> indices = {0, 1, 2, 0, 2, 3};
        r.DrawGeometry(quad.data(), 4, indices.data(), 6, 0);
        TextStyle title;
        title.pixelSize = vp.h * 0.04f;
        title.bold = true;
        title.color = kCream;
        title.outlineWidth = 2.0f;
        title.outlineColor = kNight;
        r.DrawText("Cogstorm", bar, title);

        const RectF button = ButtonRect(vp);
        r.FillRect({button.x, button.y + 6.0f, button.w, button.h}, Shade(kButtonColor, -0.45f));
        r.FillRect(button, kButtonColor);
        // A see-through rounded chip above it.
        r.FillRoundedRect({vp.x + vp.w * 0.3f, button.y - vp.h * 0.07f, vp.w * 0.4f, vp.h * 0.045f},
                          vp.h * 0.02f, kViolet.WithAlpha(0.8f));
        TextStyle label;
        label.pixelSize = button.h * 0.45f;
        label.bold = true;
        label.color = kCream;
        r.DrawText("PLAY", button, label);
    });
}

}  // namespace testscreen

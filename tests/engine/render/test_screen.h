// A screen with every kind of thing the renderer draws: painted gears, shapes and icons as world
// sprites (tinted, rotated, flipped, greyscale), world text, plain-colour geometry, and a screen
// layer with a title and a button. Used by the software-renderer and the window tests.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/palette.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"

#include <array>
#include <string>

namespace testscreen {

using namespace engine;

inline constexpr Color kButtonColor = Palette::Leaf;

// The button's rectangle in output pixels: the lower middle of the viewport.
inline RectF ButtonRect(RectF viewport) {
    const float w = viewport.w * 0.56f, h = viewport.h * 0.085f;
    return RectF{std::floor(viewport.x + (viewport.w - w) * 0.5f),
                 std::floor(viewport.y + viewport.h * 0.86f), std::floor(w), std::floor(h)};
}

inline void RegisterGears(SpriteLibrary& library) {
    const std::array<Color, 3> bodies = {Palette::Brass, Palette::Copper, Palette::Steel};
    for (int i = 0; i < 3; ++i) {
        library.Register(
            "test/gear/" + std::to_string(i + 1), {160, 160, {0.5f, 0.5f}, 106.0f, {}},
            [body = bodies[i], i](SpritePainter& p) {
                GearShape g;
                g.teeth = 8 + 2 * i;
                g.radius = 72.0f;
                g.body = body;
                g.spokes = i == 1 ? 0 : 4 + i;
                p.Gear({78.0f, 76.0f}, g);
                p.Label(std::to_string(i + 1), {78.0f, 76.0f}, 40.0f, Palette::Cream, true, 3.0f);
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
    RegisterGears(library);
    RenderSystem& system = rt.Get<RenderSystem>();

    Entity* eye = rt.CreateEntity("camera");
    eye->AddComponent<Camera>()->orthographicSize = 5.0f;

    // Gears along the top, the middle one turned and drawn above its neighbours.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "test/gear/" + std::to_string(i + 1);
        Entity* g = Place(rt, library, name.c_str(), {-1.8f + 1.8f * i, 2.7f}, 1.55f);
        if (i == 1) {
            g->SetRotation(15.0f);
            g->GetComponent<SpriteRenderer>()->orderInLayer = 1;
        }
    }

    // Shapes, tinted.
    const std::array<const char*, 6> shapes = {"shape/circle",  "shape/ring", "shape/rounded_rect",
                                               "shape/hexagon", "shape/star", "shape/triangle"};
    const std::array<Color, 6> tints = {Palette::Sky,  Palette::Gold,      Palette::Violet,
                                        Palette::Leaf, Palette::Tangerine, Palette::Ember};
    for (int i = 0; i < 6; ++i) Place(rt, library, shapes[i], {-2.25f + 0.9f * i, 1.25f}, 0.72f, tints[i]);

    // Every icon glyph.
    for (int i = 0; i < kIconGlyphCount; ++i) {
        const std::string name = "icon/" + std::string(IconName(static_cast<IconGlyph>(i)));
        Place(rt, library, name.c_str(), {-2.25f + 0.9f * (i % 6), 0.2f - 0.9f * (i / 6)}, 0.74f);
    }

    // A locked gear in greyscale, a turned star, a flipped panel tile.
    Entity* locked = Place(rt, library, "test/gear/1", {-1.8f, -2.7f}, 1.1f);
    locked->GetComponent<SpriteRenderer>()->material = Material::Greyscale;
    Place(rt, library, "shape/star", {0.0f, -2.7f}, 0.9f, Palette::Gold)->SetRotation(36.0f);
    Entity* tile = Place(rt, library, "shape/panel", {1.8f, -2.7f}, 1.0f, Palette::Sky);
    tile->GetComponent<SpriteRenderer>()->flipY = true;

    Entity* label = rt.CreateEntity("label");
    label->SetPosition({0.0f, 1.85f, 0.0f});
    auto* text = label->AddComponent<WorldText>("Gears, shapes and icons", 0.24f);
    text->color = Palette::Mist;

    // The title bar (geometry), the title and the button, in screen space.
    system.AddScreenLayer(100, [&system](Renderer& r) {
        const RectF vp = system.Viewport();
        const RectF bar{vp.x + vp.w * 0.04f, vp.y + vp.h * 0.025f, vp.w * 0.92f, vp.h * 0.075f};
        const Color top = Palette::SlateLight, bottom = Palette::Slate;
        const std::array<Vertex, 4> quad = {{{{bar.x, bar.y}, top, {0, 0}},
                                             {{bar.x + bar.w, bar.y}, top, {1, 0}},
                                             {{bar.x + bar.w, bar.y + bar.h}, bottom, {1, 1}},
                                             {{bar.x, bar.y + bar.h}, bottom, {0, 1}}}};
        const std::array<int, 6> indices = {0, 1, 2, 0, 2, 3};
        r.DrawGeometry(quad.data(), 4, indices.data(), 6, 0);
        TextStyle title;
        title.pixelSize = vp.h * 0.04f;
        title.bold = true;
        title.color = Palette::Cream;
        title.outlineWidth = 2.0f;
        title.outlineColor = Palette::Outline;
        r.DrawText("Cogstorm", bar, title);

        const RectF button = ButtonRect(vp);
        r.FillRect({button.x, button.y + 6.0f, button.w, button.h}, Palette::Shade(kButtonColor, -0.45f));
        r.FillRect(button, kButtonColor);
        TextStyle label;
        label.pixelSize = button.h * 0.45f;
        label.bold = true;
        label.color = Palette::Cream;
        r.DrawText("PLAY", button, label);
    });
}

}  // namespace testscreen

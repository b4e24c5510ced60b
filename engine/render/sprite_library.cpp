/*
 * Paints named sprites on first request and hands out shared pointers to the cached result. Get
 * looks in the cache first, then PaintInto picks the painter registered under the exact name or,
 * failing that, the family with the longest matching prefix. Repainting rewrites the same Sprite
 * object, so pointers handed out earlier show the new picture. Texture ids belong to one renderer
 * generation; Get and OnFrameBegin compare it and repaint the cache when it has changed.
 */
#include "engine/render/sprite_library.h"

#include "engine/core/log.h"
#include "engine/render/render_system.h"

#include <algorithm>

namespace engine {

SpriteLibrary::SpriteLibrary(Runtime& runtime)
    : system_(runtime.Get<RenderSystem>()), generation_(system_.RendererGeneration()) {
    // Only stores the painters: the cache is still empty, so no texture is made here.
    RegisterBuiltIns();
}

// Textures are released through system_, so the RenderSystem has to outlive the library. A
// SpriteRef still held elsewhere keeps its Sprite, but not a live texture.
SpriteLibrary::~SpriteLibrary() {
    if (system_.RendererGeneration() != generation_) return;  // those textures went with their renderer
    for (auto& [name, cached] : cache_) system_.GetRenderer().DestroyTexture(cached.sprite->texture);
}

// ---------------------------------------------------------------------------------------------- registry

void SpriteLibrary::Register(std::string name, SpriteSpec spec, PaintFn paint) {
    auto& p = painters_[name];
    p.spec = spec;
    p.paint = std::move(paint);
    // A cached sprite of this name is repainted at once, even if a family painted it before, since
    // exact names win.
    auto it = cache_.find(name);
    if (it != cache_.end()) PaintInto(it->first, it->second);
}

void SpriteLibrary::RegisterFamily(std::string prefix, SpriteSpec spec, FamilyPaintFn paint) {
    for (auto& f : families_) {
        if (f.prefix == prefix) {
            f.spec = spec;
            f.paint = std::move(paint);
            for (auto& [name, cached] : cache_) {
                // Sprites with an exact painter don't depend on the family. PaintInto looks the
                // family up again, so a name under a longer prefix keeps its own painter.
                if (name.starts_with(prefix) && !painters_.contains(name)) PaintInto(name, cached);
            }
            return;
        }
    }
    families_.push_back(Family{std::move(prefix), spec, std::move(paint)});
}

const SpriteLibrary::Family* SpriteLibrary::FindFamily(std::string_view name) const {
    const Family* best = nullptr;
    for (const auto& f : families_) {
        // The suffix must not be empty: with prefixes "a/" and "a/b/", the name "a/b/c" goes to
        // "a/b/" with suffix "c", while "a/" alone matches neither.
        if (name.size() > f.prefix.size() && name.starts_with(f.prefix) &&
            (!best || f.prefix.size() > best->prefix.size())) {
            best = &f;
        }
    }
    return best;
}

bool SpriteLibrary::Has(std::string_view name) const {
    return painters_.find(name) != painters_.end() || FindFamily(name) != nullptr;
}

// ---------------------------------------------------------------------------------------------- painting

bool SpriteLibrary::PaintInto(const std::string& name, Cached& cached) {
    std::function<void(SpritePainter&)> paint;
    if (auto it = painters_.find(name); it != painters_.end()) {
        cached.spec = it->second.spec;
        paint = it->second.paint;
    } else if (const Family* family = FindFamily(name)) {
        cached.spec = family->spec;
        const std::string_view suffix = std::string_view(name).substr(family->prefix.size());
        // Holds a pointer into families_ and a view into name, so this function must not outlive
        // the call.
        paint = [family, suffix](SpritePainter& p) { family->paint(suffix, p); };
    } else {
        return false;
    }
    const SpriteSpec& spec = cached.spec;
    Renderer& renderer = system_.GetRenderer();
    Sprite& sprite = *cached.sprite;
    if (sprite.texture != 0) renderer.DestroyTexture(sprite.texture);

    TextureId texture = 0;
    if (renderer.NeedsPixels()) {
        SpritePainter painter(spec.width, spec.height);
        // An empty paint function is accepted; the texture then comes from the untouched painter.
        if (paint) {
            paint(painter);
            ++paintCount_;
        }
        texture =
            renderer.CreateTexture(painter.Width(), painter.Height(), painter.Pixels(), painter.Stride());
    } else {
        // Without a need for pixels the painter is skipped and paintCount_ stays as it is; only
        // the size reaches the renderer.
        texture = renderer.CreateTexture(std::max(1, spec.width), std::max(1, spec.height), nullptr, 0);
    }
    sprite.name = name;
    sprite.texture = texture;
    sprite.pixelSize = {static_cast<float>(std::max(1, spec.width)),
                        static_cast<float>(std::max(1, spec.height))};
    sprite.region = RectF{0.0f, 0.0f, sprite.pixelSize.x, sprite.pixelSize.y};
    sprite.pivot = spec.pivot;
    // WorldSize divides by this, so zero or a negative value falls back to 100.
    sprite.pixelsPerUnit = spec.pixelsPerUnit > 0.0f ? spec.pixelsPerUnit : 100.0f;
    sprite.border = spec.border;
    // The sprite stays cached with texture 0, so Get returns it non-null and later calls don't
    // retry.
    if (texture == 0) Log::Error("SpriteLibrary: sprite '{}' got no texture", name);
    return true;
}

void SpriteLibrary::RepaintAllIfRendererChanged() {
    if (system_.RendererGeneration() == generation_) return;
    generation_ = system_.RendererGeneration();
    // The old renderer took its textures with it; paint every sprite again for the new one.
    for (auto& [name, cached] : cache_) {
        // Zero makes PaintInto skip DestroyTexture, which would otherwise hand an old id to the
        // new renderer.
        cached.sprite->texture = 0;
        PaintInto(name, cached);
    }
}

SpriteRef SpriteLibrary::Get(std::string_view name) {
    RepaintAllIfRendererChanged();
    if (auto it = cache_.find(name); it != cache_.end()) return it->second.sprite;
    if (!Has(name)) {
        // A missing name is logged once, however often it is asked for.
        if (reportedMissing_.find(name) == reportedMissing_.end()) {
            reportedMissing_.emplace(std::string(name), true);
            Log::Error("SpriteLibrary: no painter for sprite '{}'", name);
        }
        return nullptr;
    }
    // Painting uses the key stored in the map, which owns its characters, unlike the caller's
    // view.
    auto [it, inserted] = cache_.emplace(std::string(name), Cached{std::make_shared<Sprite>(), {}});
    PaintInto(it->first, it->second);
    return it->second.sprite;
}

void SpriteLibrary::Preload(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) Get(n);
}

void SpriteLibrary::OnFrameBegin() {
    // Covers callers that keep a SpriteRef and don't call Get again.
    RepaintAllIfRendererChanged();
}

// ---------------------------------------------------------------------------------------------- built-ins
// White shapes, tinted by whoever draws them. The game registers its own pictures beside these.

void SpriteLibrary::RegisterBuiltIns() {
    const Color white = Color::White();
    // 8 pixels at 8 per unit make a square of one world unit.
    Register("shape/square", {8, 8, {0.5f, 0.5f}, 8.0f, {}}, [white](SpritePainter& p) {
        p.RoundedRect({0, 0, 8, 8}, 0, Fill::Solid(white));
    });
    Register("shape/circle", {},
             [white](SpritePainter& p) { p.Circle(p.Centre(), 62.0f, Fill::Solid(white)); });
    Register("shape/ring", {},
             [white](SpritePainter& p) { p.Ring(p.Centre(), 62.0f, 50.0f, Fill::Solid(white)); });
    Register("shape/soft_circle", {}, [white](SpritePainter& p) {
        p.Circle(p.Centre(), 63.0f, Fill::Radial(white, white.WithAlpha(0.0f)));
    });
    Register("shape/triangle", {}, [white](SpritePainter& p) {
        p.RegularPolygon({64.0f, 72.0f}, 60.0f, 3, 0.0f, Fill::Solid(white));
    });
    Register("shape/hexagon", {}, [white](SpritePainter& p) {
        p.RegularPolygon(p.Centre(), 62.0f, 6, 30.0f, Fill::Solid(white));
    });
    Register("shape/star", {}, [white](SpritePainter& p) {
        p.Star({64.0f, 68.0f}, 62.0f, 26.0f, 5, 0.0f, Fill::Solid(white));
    });
    // The 30 pixel border holds the rounded rect's corners, which end at 2 + 24 = 26, so only the
    // middle 36 pixels stretch both ways.
    const SpriteSpec sliced{96, 96, {0.5f, 0.5f}, 96.0f, {30.0f, 30.0f, 30.0f, 30.0f}};
    Register("shape/rounded_rect", sliced, [white](SpritePainter& p) {
        p.RoundedRect({2, 2, 92, 92}, 24.0f, Fill::Solid(white));
    });
    // A raised tile: a darker lip below and a light top edge survive any tint.
    Register("shape/panel", sliced, [white](SpritePainter& p) {
        // Drawn first and lower: it reaches y = 94 and the face ends at 86, leaving an 8 pixel
        // lip.
        p.RoundedRect({2, 8, 92, 86}, 24.0f, Fill::Solid(Shade(white, -0.42f)));
        p.RoundedRect({2, 2, 92, 84}, 24.0f, Fill::Vertical(white, Shade(white, -0.1f)));
        p.RoundedRect({10, 6, 76, 10}, 5.0f, Fill::Solid(white.WithAlpha(0.5f)));
    });
}

}  // namespace engine

// SpriteLibrary: every sprite the runtime draws. Sprites are painted by name with SpritePainter on
// first use, turned into textures of the current renderer and cached; painting recipes are registered
// by name or by name prefix (a family such as "tile/" paints "tile/stone/3" from its suffix).
// The runtime brings a few white shapes of its own ("shape/..."); the game registers the rest.
#pragma once

#include "engine/core/runtime.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_painter.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RenderSystem;

// Canvas size and placement of a painted sprite.
struct SpriteSpec {
    int width = 128;
    int height = 128;
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 128.0f;  // 128 pixels: one world unit
    glm::vec4 border{0.0f};        // nine-slice edges, pixels: left, bottom, right, top
};

using PaintFn = std::function<void(SpritePainter&)>;
// Gets the name's part after the family prefix.
using FamilyPaintFn = std::function<void(std::string_view suffix, SpritePainter&)>;

class SpriteLibrary : public Module {
public:
    explicit SpriteLibrary(Runtime& runtime);
    ~SpriteLibrary() override;

    // A later registration of the same name replaces the painter and repaints a cached sprite in
    // place, so holders of its SpriteRef see the new picture.
    void Register(std::string name, SpriteSpec spec, PaintFn paint);
    void RegisterFamily(std::string prefix, SpriteSpec spec, FamilyPaintFn paint);
    bool Has(std::string_view name) const;

    // Painted on first use, then the same sprite for the same name. Null (with one error line per
    // name) when nothing paints that name.
    SpriteRef Get(std::string_view name);
    void Preload(std::initializer_list<std::string_view> names);

    std::size_t CachedCount() const { return cache_.size(); }
    // How many times a painting function ran (headless renderers need no pixels, so none run there).
    int PaintCount() const { return paintCount_; }

    void OnFrameBegin() override;

private:
    struct Painter {
        SpriteSpec spec;
        PaintFn paint;
    };
    struct Family {
        std::string prefix;
        SpriteSpec spec;
        FamilyPaintFn paint;
    };
    struct Cached {
        std::shared_ptr<Sprite> sprite;
        SpriteSpec spec;
    };

    void RegisterBuiltIns();
    const Family* FindFamily(std::string_view name) const;
    bool PaintInto(const std::string& name, Cached& cached);
    void RepaintAllIfRendererChanged();

    RenderSystem& system_;
    std::uint32_t generation_;
    std::map<std::string, Painter, std::less<>> painters_;
    std::vector<Family> families_;
    std::map<std::string, Cached, std::less<>> cache_;
    std::map<std::string, bool, std::less<>> reportedMissing_;
    int paintCount_ = 0;
};

}  // namespace engine

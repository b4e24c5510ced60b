// Renderer: the drawing interface the runtime draws through (SDL2 backend in a window, null backend
// headless). Coordinates are output pixels, origin top-left, y down.
#pragma once

#include "engine/core/color.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

using TextureId = std::uint32_t;  // 0: no texture

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    bool operator==(const RectF&) const = default;
};

// The overlap of two rectangles; zero width or height when they do not meet.
inline RectF Intersect(RectF a, RectF b) {
    const float x0 = a.x > b.x ? a.x : b.x;
    const float y0 = a.y > b.y ? a.y : b.y;
    const float x1 = a.x + a.w < b.x + b.w ? a.x + a.w : b.x + b.w;
    const float y1 = a.y + a.h < b.y + b.h ? a.y + a.h : b.y + b.h;
    return RectF{x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
}

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float pixelSize = 32;  // output pixels
    bool bold = false;
    Color color = Color::White();
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;       // wrap at the box width
    float outlineWidth = 0;  // output pixels around each glyph; 0: none
    Color outlineColor = Color::Black();
};

enum class Material { Normal, Greyscale };

struct Vertex {
    glm::vec2 position;  // output pixels
    Color color;
    glm::vec2 uv;  // 0..1 over the texture
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual glm::ivec2 OutputSize() const = 0;
    // False for a backend that keeps no pixels (headless): painters may then skip rasterising and
    // pass null pixels to CreateTexture; sizes still count.
    virtual bool NeedsPixels() const { return true; }

    // Pixels are 32-bit premultiplied ARGB rows (Cairo's image format) of `stride` bytes; null
    // pixels make a transparent texture. Returns 0 on failure (logged).
    virtual TextureId CreateTexture(int width, int height, const std::uint8_t* pixels, int stride) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    virtual glm::ivec2 TextureSize(TextureId texture) const = 0;

    virtual void BeginFrame(Color clear) = 0;
    // `src` in texture pixels (w <= 0: whole texture). Rotation is clockwise on screen, about `pivot`
    // given in pixels from the top-left of `dst`.
    virtual void DrawTexture(TextureId texture, RectF src, RectF dst, float angleDegrees, glm::vec2 pivot,
                             Color tint, bool flipX, bool flipY, Material material = Material::Normal) = 0;
    virtual void FillRect(RectF dst, Color color) = 0;
    // A rectangle of plain colour with its corners rounded by `radius` pixels (clamped to half the
    // shorter side). This default triangulates it; backends that draw in software override it with
    // cached corner pieces, which cost a few small copies instead of a scan-converted polygon.
    virtual void FillRoundedRect(RectF dst, float radius, Color color);
    // Triangles (indices in threes); texture 0 draws plain colour.
    virtual void DrawGeometry(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                              TextureId texture) = 0;
    // Nested clipping; each push intersects with the current clip.
    virtual void PushClip(RectF clip) = 0;
    virtual void PopClip() = 0;

    // One line's extent in pixels.
    virtual glm::vec2 MeasureText(std::string_view text, const TextStyle& style) = 0;
    // Draws UTF-8 text aligned (and wrapped when asked) inside `box`.
    virtual void DrawText(std::string_view text, RectF box, const TextStyle& style) = 0;

    // Finishes the picture. A window backend shows it separately (SdlRenderer::Present), so the
    // finished picture can be read between the two.
    virtual void EndFrame() = 0;
    // The last finished frame as 0xAARRGGBB pixels; false when the backend keeps no picture.
    virtual bool ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height) = 0;
};

}  // namespace engine

// NullRenderer: the headless backend. Draws nothing, but counts each frame's draw calls and records
// what was drawn where, so tests can check what a player would see without a window.
#pragma once

#include "engine/render/renderer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class NullRenderer : public Renderer {
public:
    // The default output is the canvas's reference size, so canvas and output pixels coincide.
    explicit NullRenderer(glm::ivec2 outputSize = {1080, 1920});

    struct Counters {
        int textures = 0;   // DrawTexture calls
        int fills = 0;      // FillRect and FillRoundedRect calls
        int geometry = 0;   // DrawGeometry calls
        int triangles = 0;  // triangles over every DrawGeometry call
        int texts = 0;      // DrawText calls
        int clips = 0;      // PushClip calls
        int maxClipDepth = 0;
        bool operator==(const Counters&) const = default;
    };

    enum class DrawKind { Texture, Fill, Geometry, Text };
    // One recorded draw call. `box` is the destination (the bounding box for geometry); `clip` is
    // the clip in force, empty when none.
    struct DrawRecord {
        DrawKind kind = DrawKind::Fill;
        TextureId texture = 0;
        RectF box;
        RectF clip;
        bool clipped = false;
        Color color;
        float angle = 0.0f;
        bool flipX = false, flipY = false;
        Material material = Material::Normal;
        float radius = 0.0f;  // a rounded fill's corner radius
        std::string text;
    };

    void SetOutputSize(glm::ivec2 size) { outputSize_ = size; }

    // The frame being drawn (reset by BeginFrame) and the last finished one.
    const Counters& Current() const { return current_; }
    const Counters& LastFrame() const { return last_; }
    int FramesDrawn() const { return framesDrawn_; }
    // Draw calls of the last finished frame, in order. Only the first `RecordCount()` are valid.
    const std::vector<DrawRecord>& Records() const { return lastRecords_; }
    std::size_t RecordCount() const { return lastRecordCount_; }
    // The texts drawn in the last finished frame, in order (a convenience over Records()).
    std::vector<std::string> TextsDrawn() const;
    bool DrewText(std::string_view text) const;
    int LiveTextures() const { return liveTextures_; }
    Color LastClear() const { return clear_; }

    // --- Renderer
    glm::ivec2 OutputSize() const override { return outputSize_; }
    bool NeedsPixels() const override { return false; }
    TextureId CreateTexture(int width, int height, const std::uint8_t* pixels, int stride) override;
    void DestroyTexture(TextureId texture) override;
    glm::ivec2 TextureSize(TextureId texture) const override;
    void BeginFrame(Color clear) override;
    void DrawTexture(TextureId texture, RectF src, RectF dst, float angleDegrees, glm::vec2 pivot, Color tint,
                     bool flipX, bool flipY, Material material = Material::Normal) override;
    void FillRect(RectF dst, Color color) override;
    void FillRoundedRect(RectF dst, float radius, Color color) override;
    void DrawGeometry(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                      TextureId texture) override;
    void PushClip(RectF clip) override;
    void PopClip() override;
    // An estimate of DejaVu Sans: 0.55 em per character, 1.17 em per line.
    glm::vec2 MeasureText(std::string_view text, const TextStyle& style) override;
    void DrawText(std::string_view text, RectF box, const TextStyle& style) override;
    void EndFrame() override;
    bool ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height) override;

private:
    DrawRecord& Record(DrawKind kind);

    glm::ivec2 outputSize_;
    std::vector<glm::ivec2> textures_;  // by id - 1; {-1, -1} once destroyed
    std::vector<TextureId> freeIds_;
    int liveTextures_ = 0;
    Counters current_, last_;
    int framesDrawn_ = 0;
    Color clear_ = Color::Black();
    std::vector<RectF> clipStack_;
    // Records are overwritten in place, frame after frame, so steady frames do not allocate.
    std::vector<DrawRecord> records_, lastRecords_;
    std::size_t recordCount_ = 0, lastRecordCount_ = 0;
};

}  // namespace engine

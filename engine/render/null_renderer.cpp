/*
 * Stands in for a real renderer by keeping books instead of drawing. Between BeginFrame and
 * EndFrame each draw call raises a counter and fills a record that carries the clip in force;
 * EndFrame then publishes both as the last finished frame, which the text queries read. Textures
 * exist only as sizes, looked up by id.
 */
#include "engine/render/null_renderer.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Counts UTF-8 characters by skipping continuation bytes, whose top bits are 10: a two-byte letter
// such as é counts once.
int CountCodePoints(std::string_view text) {
    int n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}
}  // namespace

NullRenderer::NullRenderer(glm::ivec2 outputSize) : outputSize_(outputSize) {}

// ---------------------------------------------------------------------------------------------- textures

TextureId NullRenderer::CreateTexture(int width, int height, const std::uint8_t* /*pixels*/, int /*stride*/) {
    if (width <= 0 || height <= 0) {
        Log::Error("NullRenderer: cannot make a {}x{} texture", width, height);
        return 0;
    }
    ++liveTextures_;
    if (!freeIds_.empty()) {
        // The most recently freed id is used first; its slot in textures_ is overwritten with the
        // new size.
        const TextureId id = freeIds_.back();
        freeIds_.pop_back();
        textures_[id - 1] = {width, height};
        return id;
    }
    textures_.push_back({width, height});
    // Ids are the index plus one, which leaves 0 to mean no texture: the first one sits at index 0
    // and gets id 1.
    return static_cast<TextureId>(textures_.size());
}

void NullRenderer::DestroyTexture(TextureId texture) {
    // A negative width marks a destroyed slot. Without this test a second destroy would put the id
    // on the free list twice, and two textures would later share it.
    if (texture == 0 || texture > textures_.size() || textures_[texture - 1].x < 0) return;
    textures_[texture - 1] = {-1, -1};
    freeIds_.push_back(texture);
    --liveTextures_;
}

glm::ivec2 NullRenderer::TextureSize(TextureId texture) const {
    if (texture == 0 || texture > textures_.size() || textures_[texture - 1].x < 0) return {0, 0};
    return textures_[texture - 1];
}

// ---------------------------------------------------------------------------------------------- frame

void NullRenderer::BeginFrame(Color clear) {
    current_ = {};
    recordCount_ = 0;
    clipStack_.clear();
    clear_ = clear;
}

// Resets every field of a reused record except box, which each caller must set. The reference
// holds until the next call, which may grow the vector and move its elements.
NullRenderer::DrawRecord& NullRenderer::Record(DrawKind kind) {
    if (recordCount_ == records_.size()) records_.emplace_back();
    DrawRecord& r = records_[recordCount_++];
    r.kind = kind;
    r.texture = 0;
    r.clipped = !clipStack_.empty();
    r.clip = r.clipped ? clipStack_.back() : RectF{};
    r.color = Color::White();
    r.angle = 0.0f;
    r.flipX = r.flipY = false;
    r.material = Material::Normal;
    r.radius = 0.0f;
    r.text.clear();
    return r;
}

void NullRenderer::DrawTexture(TextureId texture, RectF /*src*/, RectF dst, float angleDegrees,
                               glm::vec2 /*pivot*/, Color tint, bool flipX, bool flipY, Material material) {
    ++current_.textures;
    DrawRecord& r = Record(DrawKind::Texture);
    r.texture = texture;
    r.box = dst;
    r.color = tint;
    r.angle = angleDegrees;
    r.flipX = flipX;
    r.flipY = flipY;
    r.material = material;
}

void NullRenderer::FillRect(RectF dst, Color color) {
    ++current_.fills;
    DrawRecord& r = Record(DrawKind::Fill);
    r.box = dst;
    r.color = color;
}

void NullRenderer::FillRoundedRect(RectF dst, float radius, Color color) {
    ++current_.fills;
    DrawRecord& r = Record(DrawKind::Fill);
    r.box = dst;
    r.color = color;
    r.radius = radius;
}

void NullRenderer::DrawGeometry(const Vertex* vertices, int vertexCount, const int* /*indices*/,
                                int indexCount, TextureId texture) {
    ++current_.geometry;
    // Three indices make a triangle, so a quad with 6 indices adds 2.
    current_.triangles += indexCount / 3;
    DrawRecord& r = Record(DrawKind::Geometry);
    r.texture = texture;
    if (vertices && vertexCount > 0) {
        float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
        for (int i = 1; i < vertexCount; ++i) {
            x0 = std::min(x0, vertices[i].position.x);
            y0 = std::min(y0, vertices[i].position.y);
            x1 = std::max(x1, vertices[i].position.x);
            y1 = std::max(y1, vertices[i].position.y);
        }
        // The box spans all vertices passed, whether indexed or not: (10, 20), (30, 20) and (30,
        // 50) give x 10, y 20, width 20, height 30. The colour recorded is the first vertex's.
        r.box = RectF{x0, y0, x1 - x0, y1 - y0};
        r.color = vertices[0].color;
    } else {
        r.box = {};
    }
}

void NullRenderer::PushClip(RectF clip) {
    ++current_.clips;
    // Each entry is already cut by the ones below it, so the top of the stack alone is the clip in
    // force.
    clipStack_.push_back(clipStack_.empty() ? clip : Intersect(clipStack_.back(), clip));
    current_.maxClipDepth = std::max(current_.maxClipDepth, static_cast<int>(clipStack_.size()));
}

void NullRenderer::PopClip() {
    if (clipStack_.empty()) {
        Log::Warning("NullRenderer: PopClip without a PushClip");
        return;
    }
    clipStack_.pop_back();
}

glm::vec2 NullRenderer::MeasureText(std::string_view text, const TextStyle& style) {
    const float em = style.pixelSize;
    // Four characters at 20 pixels measure 44 by 24, the height being 23.4 rounded up.
    return {std::ceil(0.55f * em * static_cast<float>(CountCodePoints(text))), std::ceil(1.17f * em)};
}

void NullRenderer::DrawText(std::string_view text, RectF box, const TextStyle& style) {
    // Empty text is neither counted nor recorded.
    if (text.empty()) return;
    ++current_.texts;
    DrawRecord& r = Record(DrawKind::Text);
    r.box = box;
    r.color = style.color;
    r.text.assign(text);
}

void NullRenderer::EndFrame() {
    if (!clipStack_.empty())
        Log::Warning("NullRenderer: {} clip(s) left pushed at the end of a frame", clipStack_.size());
    clipStack_.clear();
    last_ = current_;
    ++framesDrawn_;
    // Swap so that last frame's strings become this frame's buffers, keeping their capacity.
    std::swap(records_, lastRecords_);
    // The count has to travel with the swapped buffer: the vector may be longer, with stale
    // records from busier frames behind the valid ones.
    lastRecordCount_ = recordCount_;
    recordCount_ = 0;
}

bool NullRenderer::ReadPixels(std::vector<std::uint32_t>& /*argb*/, int& width, int& height) {
    width = height = 0;
    return false;
}

std::vector<std::string> NullRenderer::TextsDrawn() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lastRecordCount_; ++i) {
        if (lastRecords_[i].kind == DrawKind::Text) out.push_back(lastRecords_[i].text);
    }
    return out;
}

bool NullRenderer::DrewText(std::string_view text) const {
    for (std::size_t i = 0; i < lastRecordCount_; ++i) {
        // Matches a whole recorded text, not a part of one.
        if (lastRecords_[i].kind == DrawKind::Text && lastRecords_[i].text == text) return true;
    }
    return false;
}

}  // namespace engine

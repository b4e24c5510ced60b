// SdlRenderer: the SDL2 backend of the Renderer: a window's renderer (accelerated when the driver
// offers one, software otherwise) or a software renderer drawing into memory with no window at all
// (benchmarks, headless screenshots). Text through SDL2_ttf with the DejaVu fonts.
#pragma once

#include "engine/render/renderer.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct _TTF_Font;

namespace engine {

class SdlRenderer : public Renderer {
public:
    static constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr std::size_t kTextCacheLimit = 512;      // rendered strings kept as textures
    static constexpr std::size_t kFontCacheLimit = 96;       // open faces (size, weight, outline)
    static constexpr std::size_t kMeasureCacheLimit = 1024;  // measured strings kept
    // Rounded fills up to this corner radius (output pixels) draw from cached corner textures.
    static constexpr int kMaxCachedCornerRadius = 128;
    // Software renderer: sizes of one texture kept ready-scaled (see DrawTexture).
    static constexpr std::size_t kScaledCopiesPerTexture = 4;

    // The font size a text of `pixelSize` is rendered at before it is scaled to its size.
    static int RenderSize(float pixelSize);

    // Null (with an error line) when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool vsync);
    static std::unique_ptr<SdlRenderer> Software(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Shows the finished picture in the window (no-op for a software renderer in memory).
    void Present();
    bool SetVSync(bool on);
    SDL_Renderer* Raw() const { return renderer_; }
    bool IsSoftware() const { return software_; }
    // Whether textures keep Cairo's premultiplied alpha (a custom blend mode) or are converted to
    // straight alpha, for renderers without custom blend modes (SDL's software one).
    bool PremultipliedTextures() const { return premultiplied_; }
    std::size_t CachedTexts() const { return textLru_.size(); }
    std::size_t CachedCorners() const;
    // Ready-scaled copies made so far, over all textures.
    std::size_t CachedScaledCopies() const;
    bool FontsAvailable() const;

    // --- Renderer
    glm::ivec2 OutputSize() const override;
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
    glm::vec2 MeasureText(std::string_view text, const TextStyle& style) override;
    void DrawText(std::string_view text, RectF box, const TextStyle& style) override;
    void EndFrame() override;
    bool ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height) override;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* ownedSurface, bool software);

    // The texture resampled to one size it is drawn at; none yet while the size has been asked for
    // in this frame only.
    struct ScaledCopy {
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t firstFrame = 0, lastFrame = 0;
    };
    struct TextureSlot {
        SDL_Texture* texture = nullptr;
        SDL_Texture* grey = nullptr;       // made on first greyscale draw
        std::vector<std::uint8_t> pixels;  // premultiplied source, kept for the grey and scaled copies
        int width = 0, height = 0;
        std::vector<ScaledCopy> scaled;
    };
    TextureSlot* Slot(TextureId id);
    const TextureSlot* Slot(TextureId id) const;
    SDL_Texture* MakeTexture(int width, int height, const std::uint8_t* premultiplied, int stride);
    SDL_Texture* GreyCopy(TextureSlot& slot);
    SDL_Texture* ScaledCopyOf(TextureSlot& slot, int width, int height);
    static void ReleaseCopies(TextureSlot& slot);
    void ApplyTint(SDL_Texture* texture, Color tint) const;
    void ApplyClip();
    void SetDrawBlend(bool blend);
    TextureId CornerTexture(int radius);

    // Fonts by pixel size, weight and outline width.
    _TTF_Font* Font(int pixelSize, bool bold, int outline);
    struct TextEntry {
        std::uint64_t key = 0;
        std::string text;
        int size = 0, wrap = 0, align = 0, outline = 0;
        bool bold = false;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    const TextEntry* Text(std::string_view text, int size, bool bold, int wrap, int align, int outline);
    const char* Terminated(std::string_view text);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the target of a software renderer in memory
    bool software_ = false;
    bool premultiplied_ = false;
    bool drawBlend_ = true;       // the draw blend mode in force: blend, or none for opaque fills
    int premultipliedBlend_ = 0;  // SDL_BlendMode for premultiplied textures
    bool ttfReady_ = false;
    bool fontErrorShown_ = false;
    std::uint64_t frame_ = 0;  // frames begun

    std::vector<TextureSlot> textures_;  // by id - 1
    std::vector<TextureId> freeIds_;
    std::vector<RectF> clipStack_;
    std::vector<TextureId> corners_;  // by radius: a white disc of that radius, 0 until first use
    std::vector<SDL_Vertex> vertexScratch_;
    std::string textScratch_;

    std::unordered_map<int, _TTF_Font*> fonts_;
    // Labels that shrink to fit are measured every frame; shaping them again would allocate each time.
    struct MeasureEntry {
        std::string text;
        int size = 0;
        bool bold = false;
        int width = 0, height = 0;
    };
    std::unordered_map<std::uint64_t, MeasureEntry> measures_;
    std::list<TextEntry> textLru_;  // most recent first
    std::unordered_map<std::uint64_t, std::list<TextEntry>::iterator> textIndex_;
};

}  // namespace engine

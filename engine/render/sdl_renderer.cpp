/*
 * Carries out the Renderer calls with SDL2, either in a window or into a memory surface that the
 * object owns. Texture ids are one-based positions in a slot vector, and a slot can keep its
 * source pixels, from which grey and resampled copies are made on demand. Text goes from cached
 * fonts through SDL_ttf into cached white textures that are tinted when drawn. Pixels arrive
 * premultiplied; the constructor finds out once whether SDL accepts a premultiplied blend mode,
 * and uploads and tints follow that answer. BeginFrame advances the frame counter by which
 * resampled copies are made and replaced.
 */
#include "engine/render/sdl_renderer.h"

#include "engine/core/log.h"
#include "engine/render/sprite_painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>

namespace engine {

namespace {

// Clamping comes first because a value outside 0..1 would wrap around in the cast to eight bits;
// 0.5 becomes 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The result is source + destination * (1 - source alpha). The source factor is one because the
// colours are already multiplied by their alpha; multiplying again would darken soft edges.
SDL_BlendMode PremultipliedBlendMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Folds one more value into a hash, depending on the order, so the same numbers in other places
// give another key. Keys can still collide, which is why the caches compare the stored fields as
// well.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

// For each output pixel along one axis, the source pixels it takes and their weights: a tent one
// source pixel wide when enlarging (bilinear) and one output pixel wide when shrinking, so that a
// smaller copy averages what it covers instead of skipping texels.
std::vector<std::vector<std::pair<int, float>>> Taps(int inLength, int outLength) {
    std::vector<std::vector<std::pair<int, float>>> taps(static_cast<std::size_t>(outLength));
    // Source pixels per output pixel. For 4 pixels shrunk to 2 it is 2, the radius is 2 and the
    // first centre is 0.5; pixels -1, 0, 1, 2 weigh 0.25, 0.75, 0.75, 0.25, which after division
    // by their sum are 0.125, 0.375, 0.375, 0.125.
    const float scale = static_cast<float>(inLength) / static_cast<float>(outLength);
    const float radius = std::max(1.0f, scale);
    for (int o = 0; o < outLength; ++o) {
        // Positions are pixel centres, hence the half added before scaling and taken off after it;
        // without it the copy would shift against the original.
        const float centre = (static_cast<float>(o) + 0.5f) * scale - 0.5f;
        float sum = 0.0f;
        auto& list = taps[static_cast<std::size_t>(o)];
        for (int i = static_cast<int>(std::ceil(centre - radius));
             i <= static_cast<int>(std::floor(centre + radius)); ++i) {
            const float w = 1.0f - std::fabs(static_cast<float>(i) - centre) / radius;
            if (w <= 0.0f) continue;
            // A tap beyond an edge is moved onto the edge pixel and keeps its weight, so one pixel
            // may appear twice in a list and borders do not fade out.
            list.emplace_back(std::clamp(i, 0, inLength - 1), w);
            sum += w;
        }
        // With nothing collected the nearest pixel takes the full weight, which also keeps the
        // division below away from zero.
        if (list.empty()) {
            list.emplace_back(std::clamp(static_cast<int>(std::lround(centre)), 0, inLength - 1), 1.0f);
            sum = 1.0f;
        }
        // Weights that add up to one keep flat areas at their exact brightness.
        for (auto& tap : list) tap.second /= sum;
    }
    return taps;
}

// Resamples premultiplied ARGB pixels (tightly packed) to another size, one axis at a time.
std::vector<std::uint8_t> Resample(const std::vector<std::uint8_t>& in, int inW, int inH, int outW,
                                   int outH) {
    // The taps depend on the position along one axis alone, so one list serves a whole column or
    // row of the result.
    const auto across = Taps(inW, outW);
    const auto down = Taps(inH, outH);
    // The pass across leaves outW by inH pixels in floats; rounding is put off to the end so that
    // it happens once. The four bytes of a pixel are handled alike, and since they are
    // premultiplied, transparent pixels add no colour to their neighbours.
    std::vector<float> rows(static_cast<std::size_t>(outW) * inH * 4, 0.0f);
    for (int y = 0; y < inH; ++y) {
        for (int x = 0; x < outW; ++x) {
            float* o = &rows[(static_cast<std::size_t>(y) * outW + x) * 4];
            for (const auto& [i, w] : across[static_cast<std::size_t>(x)]) {
                const std::uint8_t* p = &in[(static_cast<std::size_t>(y) * inW + i) * 4];
                for (int c = 0; c < 4; ++c) o[c] += w * p[c];
            }
        }
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(outW) * outH * 4);
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            float acc[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (const auto& [j, w] : down[static_cast<std::size_t>(y)]) {
                const float* p = &rows[(static_cast<std::size_t>(j) * outW + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += w * p[c];
            }
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * outW + x) * 4];
            for (int c = 0; c < 4; ++c)
                o[c] = static_cast<std::uint8_t>(std::clamp(std::lround(acc[c]), 0L, 255L));
        }
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------- creation

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool vsync) {
    if (!window) {
        Log::Error("SdlRenderer: no window");
        return nullptr;
    }
    const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Index -1 lets SDL pick the first driver that supports the flags.
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    bool software = false;
    if (!r) {
        Log::Warning("SdlRenderer: no accelerated renderer ({}); drawing in software", SDL_GetError());
        // The fallback asks for no vsync, whatever the caller wanted.
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        software = true;
    }
    if (!r) {
        Log::Error("SdlRenderer: cannot make a renderer for the window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) {
        // The driver's own flags are consulted too, because software_ decides whether DrawTexture
        // uses resampled copies.
        software = software || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        Log::Info("SdlRenderer: drawing with '{}'", info.name ? info.name : "?");
    }
    // The null surface marks a window renderer; SetVSync and Present tell the two kinds apart by
    // it.
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, software));
}

std::unique_ptr<SdlRenderer> SdlRenderer::Software(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("SdlRenderer: cannot draw into {}x{} pixels", width, height);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error("SdlRenderer: cannot make a {}x{} surface: {}", width, height, SDL_GetError());
        return nullptr;
    }
    // This renderer draws straight into the surface, so the surface has to live as long as the
    // renderer. Until an SdlRenderer has taken them over, a failure must free the surface here.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        Log::Error("SdlRenderer: cannot make a software renderer: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface, true));
}

// Takes ownership of the renderer and, when there is one, of the surface; the destructor releases
// both.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* ownedSurface, bool software)
    : renderer_(renderer), surface_(ownedSurface), software_(software) {
    premultipliedBlend_ = static_cast<int>(PremultipliedBlendMode());
    // Probe the custom blend mode on a throwaway texture: software renderers refuse it.
    if (SDL_Texture* probe =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
        // If the probe texture cannot be made, premultiplied_ keeps its initial value.
        premultiplied_ = SDL_SetTextureBlendMode(probe, PremultipliedBlendMode()) == 0;
        SDL_DestroyTexture(probe);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawBlend_ = true;
    // A failed start leaves the renderer usable for everything but text: Font then returns null,
    // DrawText draws nothing and MeasureText estimates.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error("SdlRenderer: the font library did not start: {}", TTF_GetError());
}

// The order matters: fonts are closed before TTF_Quit, textures go before the SDL renderer, which
// would free them itself and leave dangling pointers, and the surface goes last because the
// renderer draws into it.
SdlRenderer::~SdlRenderer() {
    for (auto& e : textLru_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
    }
    textLru_.clear();
    textIndex_.clear();
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    fonts_.clear();
    for (auto& slot : textures_) {
        if (slot.texture) SDL_DestroyTexture(slot.texture);
        if (slot.grey) SDL_DestroyTexture(slot.grey);
        ReleaseCopies(slot);
    }
    textures_.clear();
    if (ttfReady_) TTF_Quit();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

glm::ivec2 SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    // A zero size stands for failure; ReadPixels takes it as no picture.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {0, 0};
    return {w, h};
}

bool SdlRenderer::SetVSync(bool on) {
    // A memory surface has no display to wait for.
    if (surface_) return false;
    return SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0;
}

void SdlRenderer::Present() {
    if (!surface_) SDL_RenderPresent(renderer_);
}

// ---------------------------------------------------------------------------------------------- textures

SdlRenderer::TextureSlot* SdlRenderer::Slot(TextureId id) {
    // Ids start at one, so that 0 can mean no texture. A destroyed slot has a null texture, and
    // its id finds nothing until CreateTexture hands the same id out again.
    if (id == 0 || id > textures_.size() || !textures_[id - 1].texture) return nullptr;
    return &textures_[id - 1];
}

const SdlRenderer::TextureSlot* SdlRenderer::Slot(TextureId id) const {
    if (id == 0 || id > textures_.size() || !textures_[id - 1].texture) return nullptr;
    return &textures_[id - 1];
}

SDL_Texture* SdlRenderer::MakeTexture(int width, int height, const std::uint8_t* pixels, int stride) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::Error("SdlRenderer: cannot make a {}x{} texture: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // The buffer starts as zeros, so null pixels give a fully transparent texture.
    std::vector<std::uint32_t> upload(static_cast<std::size_t>(width) * height, 0u);
    if (pixels) {
        // Rows are copied one by one because the stride may be wider than the pixels; the upload
        // is packed tightly.
        for (int y = 0; y < height; ++y) {
            std::memcpy(&upload[static_cast<std::size_t>(y) * width],
                        pixels + static_cast<std::ptrdiff_t>(y) * stride,
                        static_cast<std::size_t>(width) * 4);
        }
    }
    if (premultiplied_) {
        SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(premultipliedBlend_));
    } else {
        // Straight alpha for renderers that only blend that way.
        for (std::uint32_t& p : upload) {
            const std::uint32_t a = p >> 24;
            // Zero alpha would divide by zero, and full alpha is the same in both forms.
            if (a == 0 || a == 255) continue;
            // Divides the alpha back out with rounding: at alpha 128 a stored 64 becomes (64 * 255
            // + 64) / 128 = 128. The limit of 255 catches a colour larger than its alpha, which
            // would spill into the next channel.
            auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            p = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(t, nullptr, upload.data(), width * 4);
    return t;
}

TextureId SdlRenderer::CreateTexture(int width, int height, const std::uint8_t* pixels, int stride) {
    // The stride counts only when there are pixels to read.
    if (width <= 0 || height <= 0 || (pixels && stride < width * 4)) {
        Log::Error("SdlRenderer: bad texture {}x{} (stride {})", width, height, stride);
        return 0;
    }
    SDL_Texture* t = MakeTexture(width, height, pixels, stride);
    if (!t) return 0;
    TextureSlot slot;
    slot.texture = t;
    slot.width = width;
    slot.height = height;
    if (pixels) {
        // Keeps a packed, still premultiplied copy, even where MakeTexture turned its upload into
        // straight alpha. GreyCopy and ScaledCopyOf start from it; with null pixels it stays empty
        // and they make no copy.
        slot.pixels.resize(static_cast<std::size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            std::memcpy(&slot.pixels[static_cast<std::size_t>(y) * width * 4],
                        pixels + static_cast<std::ptrdiff_t>(y) * stride,
                        static_cast<std::size_t>(width) * 4);
        }
    }
    // Ids of destroyed textures are used again first, so the vector grows only when none is free.
    if (!freeIds_.empty()) {
        const TextureId id = freeIds_.back();
        freeIds_.pop_back();
        textures_[id - 1] = std::move(slot);
        return id;
    }
    textures_.push_back(std::move(slot));
    return static_cast<TextureId>(textures_.size());
}

void SdlRenderer::DestroyTexture(TextureId id) {
    TextureSlot* slot = Slot(id);
    // Unknown and already destroyed ids are ignored, so an id cannot enter the free list twice in
    // a row.
    if (!slot) return;
    SDL_DestroyTexture(slot->texture);
    if (slot->grey) SDL_DestroyTexture(slot->grey);
    ReleaseCopies(*slot);
    *slot = TextureSlot{};
    // The slot was emptied above but stays in the vector, because removing it would shift the ids
    // after it.
    freeIds_.push_back(id);
}

glm::ivec2 SdlRenderer::TextureSize(TextureId id) const {
    const TextureSlot* slot = Slot(id);
    return slot ? glm::ivec2{slot->width, slot->height} : glm::ivec2{0, 0};
}

// Makes the grey version at the first greyscale draw and keeps it in the slot until the texture is
// destroyed.
SDL_Texture* SdlRenderer::GreyCopy(TextureSlot& slot) {
    if (slot.grey) return slot.grey;
    // A texture made without pixels is transparent and looks the same in grey.
    if (slot.pixels.empty()) return slot.texture;
    std::vector<std::uint8_t> grey(slot.pixels);
    for (std::size_t i = 0; i + 3 < grey.size(); i += 4) {
        std::uint32_t p;
        std::memcpy(&p, &grey[i], 4);
        // The weights 77, 150 and 29 add up to 256, so the shift by 8 is the division and white
        // stays at 255; the 128 rounds to the nearest value.
        const std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        // Luma of premultiplied channels stays premultiplied.
        const std::uint32_t l = (r * 77 + g * 150 + b * 29 + 128) >> 8;
        p = (p & 0xff000000u) | (l << 16) | (l << 8) | l;
        std::memcpy(&grey[i], &p, 4);
    }
    slot.grey = MakeTexture(slot.width, slot.height, grey.data(), slot.width * 4);
    // When the copy cannot be made the coloured texture is drawn instead, and the next greyscale
    // draw tries again.
    return slot.grey ? slot.grey : slot.texture;
}

void SdlRenderer::ReleaseCopies(TextureSlot& slot) {
    for (ScaledCopy& copy : slot.scaled) {
        // A size that was only noted has no texture yet.
        if (copy.texture) SDL_DestroyTexture(copy.texture);
    }
    slot.scaled.clear();
}

// Counts the copies that exist, leaving out sizes that are only noted.
std::size_t SdlRenderer::CachedScaledCopies() const {
    std::size_t n = 0;
    for (const TextureSlot& slot : textures_) {
        n +=
            static_cast<std::size_t>(std::count_if(slot.scaled.begin(), slot.scaled.end(),
                                                   [](const ScaledCopy& c) { return c.texture != nullptr; }));
    }
    return n;
}

// Returns a copy of exactly this size, or null, upon which DrawTexture lets SDL scale the
// original. A size first asked for in frame 10 is noted; asked for again in frame 10 it still gets
// null, and in frame 11 the copy is made.
SDL_Texture* SdlRenderer::ScaledCopyOf(TextureSlot& slot, int width, int height) {
    if (slot.pixels.empty()) return nullptr;
    auto found = std::find_if(slot.scaled.begin(), slot.scaled.end(), [width, height](const ScaledCopy& c) {
        return c.width == width && c.height == height;
    });
    if (found == slot.scaled.end()) {
        // A size seen for the first time may be one step of an animation: it is only noted, and the
        // copy is made when a later frame asks for the same size again.
        if (slot.scaled.size() < kScaledCopiesPerTexture) {
            slot.scaled.push_back({width, height, nullptr, frame_, frame_});
            return nullptr;
        }
        auto oldest = std::min_element(
            slot.scaled.begin(), slot.scaled.end(),
            [](const ScaledCopy& a, const ScaledCopy& b) { return a.lastFrame < b.lastFrame; });
        // Sizes drawn in this very frame stay: with more sizes on screen than copies, the extra ones
        // are scaled by SDL rather than every copy being made again and again.
        if (oldest->lastFrame == frame_) return nullptr;
        // The least recently used record is overwritten with the new size, which has to come up
        // again in a later frame before it gets a copy.
        if (oldest->texture) SDL_DestroyTexture(oldest->texture);
        *oldest = {width, height, nullptr, frame_, frame_};
        return nullptr;
    }
    found->lastFrame = frame_;
    // If making the copy fails the texture stays null, and the next request tries again.
    if (!found->texture && found->firstFrame < frame_) {
        const std::vector<std::uint8_t> pixels =
            Resample(slot.pixels, slot.width, slot.height, width, height);
        found->texture = MakeTexture(width, height, pixels.data(), width * 4);
    }
    return found->texture;
}

void SdlRenderer::ApplyTint(SDL_Texture* t, Color tint) const {
    // A premultiplied texel's colour carries its alpha, so the tint's alpha scales the colour too.
    const float k = premultiplied_ ? std::clamp(tint.a, 0.0f, 1.0f) : 1.0f;
    // SDL keeps these factors on the texture, so they are set before each copy. A tint of (1, 0.5,
    // 0, 0.5) gives 128, 64, 0 with alpha 128 when premultiplied, and 255, 128, 0 with alpha 128
    // otherwise.
    SDL_SetTextureColorMod(t, Channel(tint.r * k), Channel(tint.g * k), Channel(tint.b * k));
    SDL_SetTextureAlphaMod(t, Channel(tint.a));
}

// ---------------------------------------------------------------------------------------------- drawing

void SdlRenderer::BeginFrame(Color clear) {
    // ScaledCopyOf compares this counter to tell a repeated draw in one frame from a draw in a
    // later one.
    ++frame_;
    // Clips left over from an earlier frame do not reach into this one.
    clipStack_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The blend mode was set directly here, so the record that SetDrawBlend checks has to be
    // brought in line by hand.
    drawBlend_ = true;
}

// drawBlend_ mirrors SDL's blend mode for fills and geometry and spares the call when nothing
// changes. Textures carry their own blend mode and are not affected.
void SdlRenderer::SetDrawBlend(bool blend) {
    if (blend == drawBlend_) return;
    drawBlend_ = blend;
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void SdlRenderer::DrawTexture(TextureId id, RectF src, RectF dst, float angleDegrees, glm::vec2 pivot,
                              Color tint, bool flipX, bool flipY, Material material) {
    TextureSlot* slot = Slot(id);
    if (!slot || tint.a <= 0.0f || dst.w <= 0.0f || dst.h <= 0.0f) return;
    SDL_Texture* t = material == Material::Greyscale ? GreyCopy(*slot) : slot->texture;
    // A source without a positive size means the whole texture, and so does one that spells out
    // the full rectangle.
    const bool whole = !(src.w > 0.0f && src.h > 0.0f) ||
                       (src.x == 0.0f && src.y == 0.0f && src.w == static_cast<float>(slot->width) &&
                        src.h == static_cast<float>(slot->height));
    // Copies are made from the whole picture in its own colours, so partial sources and greyscale
    // draws keep the ordinary path.
    if (software_ && whole && material == Material::Normal) {
        // SDL's software renderer scales a copy through temporary surfaces, made and freed on every
        // draw; a texture drawn at a steady size is resampled once and then copied pixel for pixel.
        // A turned or flipped copy still goes through SDL's own surfaces, but no longer scales too.
        // The size is the one that renderer draws at: the rectangle's size, truncated.
        const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        if (w > 0 && h > 0 && (w != slot->width || h != slot->height)) {
            if (SDL_Texture* copy = ScaledCopyOf(*slot, w, h)) {
                t = copy;
                // The source is cleared because its numbers refer to the original's size. With the
                // target cut to whole pixels, 50.7 becoming 50, the copy is not scaled a second
                // time.
                src = {};
                dst.w = static_cast<float>(w);
                dst.h = static_cast<float>(h);
            }
        }
    }
    ApplyTint(t, tint);
    SDL_Rect s;
    const SDL_Rect* srcPtr = nullptr;
    if (src.w > 0.0f && src.h > 0.0f) {
        s = SDL_Rect{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                     static_cast<int>(std::lround(src.w)), static_cast<int>(std::lround(src.h))};
        srcPtr = &s;
    }
    const SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // The plain copy is kept apart from the rotating call, which is needed only for an angle or a
    // flip.
    if (angleDegrees == 0.0f && flip == 0) {
        SDL_RenderCopyF(renderer_, t, srcPtr, &d);
    } else {
        const SDL_FPoint centre{pivot.x, pivot.y};
        SDL_RenderCopyExF(renderer_, t, srcPtr, &d, angleDegrees, &centre,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

void SdlRenderer::FillRect(RectF dst, Color color) {
    if (color.a <= 0.0f || dst.w <= 0.0f || dst.h <= 0.0f) return;
    // An opaque fill replaces what is under it: blending would only read those pixels back, which
    // costs the software renderer ten times the plain fill.
    const Uint8 alpha = Channel(color.a);
    // The test uses the rounded alpha: 0.999 becomes 255 and counts as opaque.
    SetDrawBlend(alpha < 255);
    // The colour is not multiplied by its alpha, since fills blend in SDL's straight alpha mode.
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), alpha);
    const SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    SDL_RenderFillRectF(renderer_, &d);
}

TextureId SdlRenderer::CornerTexture(int radius) {
    // Radius 0 or one above the limit gets no texture; FillRoundedRect takes the 0 as a sign to
    // draw triangles.
    if (radius <= 0 || radius > kMaxCachedCornerRadius) return 0;
    if (corners_.size() <= static_cast<std::size_t>(radius)) corners_.resize(radius + 1, 0);
    // The list is indexed by the radius itself. The reference stays valid through CreateTexture
    // below, which does not touch corners_.
    TextureId& id = corners_[radius];
    if (id != 0 && Slot(id)) return id;
    // A whole disc, so that each corner is a quarter of it, copied without flipping (a flipped copy
    // makes the software renderer build a temporary surface).
    const float r = static_cast<float>(radius);
    // The disc is white so that one texture per radius serves all colours through the tint. If it
    // cannot be made, 0 is stored and the next call tries again.
    SpritePainter disc(2 * radius, 2 * radius);
    disc.Circle({r, r}, r, Fill::Solid(Color::White()));
    id = CreateTexture(disc.Width(), disc.Height(), disc.Pixels(), disc.Stride());
    return id;
}

std::size_t SdlRenderer::CachedCorners() const {
    return static_cast<std::size_t>(
        std::count_if(corners_.begin(), corners_.end(), [](TextureId id) { return id != 0; }));
}

void SdlRenderer::FillRoundedRect(RectF dst, float radius, Color color) {
    if (color.a <= 0.0f || dst.w <= 0.0f || dst.h <= 0.0f) return;
    // On whole pixels, so the corners and the straight parts meet without a seam or an overlap.
    const float x0 = std::round(dst.x), y0 = std::round(dst.y);
    // The far edges are rounded themselves, not the width, so boxes that share an edge still share
    // it after rounding.
    const float x1 = std::round(dst.x + dst.w), y1 = std::round(dst.y + dst.h);
    const float w = x1 - x0, h = y1 - y0;
    if (w <= 0.0f || h <= 0.0f) return;
    // The radius is a whole number, at most half the shorter side rounded down: a 21x40 box asked
    // for 15 gets 10, with one column left between the corners.
    const float r = std::min(std::round(std::max(radius, 0.0f)), std::floor(std::min(w, h) * 0.5f));
    if (r <= 0.0f) {
        FillRect({x0, y0, w, h}, color);
        return;
    }
    const TextureId corner = CornerTexture(static_cast<int>(r));
    if (corner == 0) {
        // The base version gets the unrounded rectangle and radius; its triangles come back
        // through DrawGeometry below.
        Renderer::FillRoundedRect(dst, radius, color);
        return;
    }
    const float d = 2.0f * r;
    // Each corner copies the matching quarter of the disc at its own size, so nothing is scaled.
    DrawTexture(corner, {0, 0, r, r}, {x0, y0, r, r}, 0.0f, {}, color, false, false);
    DrawTexture(corner, {r, 0, r, r}, {x1 - r, y0, r, r}, 0.0f, {}, color, false, false);
    DrawTexture(corner, {0, r, r, r}, {x0, y1 - r, r, r}, 0.0f, {}, color, false, false);
    DrawTexture(corner, {r, r, r, r}, {x1 - r, y1 - r, r, r}, 0.0f, {}, color, false, false);
    // The rest in three rectangles that do not overlap, so a see-through colour is laid on once.
    if (w > d) FillRect({x0 + r, y0, w - d, r}, color);
    if (h > d) FillRect({x0, y0 + r, w, h - d}, color);
    if (w > d) FillRect({x0 + r, y1 - r, w - d, r}, color);
}

void SdlRenderer::DrawGeometry(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                               TextureId id) {
    if (!vertices || vertexCount <= 0) return;
    SDL_Texture* t = nullptr;
    if (id != 0) {
        TextureSlot* slot = Slot(id);
        // An unknown id draws nothing, instead of the shape in plain colour.
        if (!slot) return;
        t = slot->texture;
        // Factors left by an earlier DrawTexture would still tint the triangles; here the vertex
        // colours do the tinting.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    // Only textured triangles use the texture's premultiplied blending. Plain ones use the
    // straight alpha draw mode and keep their colours unmultiplied.
    const bool premultiply = t && premultiplied_;
    vertexScratch_.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        const float k = premultiply ? std::clamp(v.color.a, 0.0f, 1.0f) : 1.0f;
        vertexScratch_[i] = SDL_Vertex{SDL_FPoint{v.position.x, v.position.y},
                                       SDL_Color{Channel(v.color.r * k), Channel(v.color.g * k),
                                                 Channel(v.color.b * k), Channel(v.color.a)},
                                       SDL_FPoint{v.uv.x, v.uv.y}};
    }
    // One bad index drops the whole mesh before SDL can read outside the vertex array.
    if (indices && indexCount > 0) {
        for (int i = 0; i < indexCount; ++i) {
            if (indices[i] < 0 || indices[i] >= vertexCount) {
                Log::Error("SdlRenderer: geometry index {} outside {} vertices; not drawn", indices[i],
                           vertexCount);
                return;
            }
        }
    }
    SetDrawBlend(true);
    // Without indices SDL takes the vertices in order, three to a triangle.
    SDL_RenderGeometry(renderer_, t, vertexScratch_.data(), vertexCount, indexCount > 0 ? indices : nullptr,
                       indexCount > 0 ? indexCount : 0);
}

void SdlRenderer::ApplyClip() {
    if (clipStack_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const RectF c = clipStack_.back();
    // Both edges are rounded and the width follows from them: x 10.4 with width 20.3 runs from 10
    // to 31, so 21 pixels. Clips that meet at an edge still meet after rounding.
    const int x0 = static_cast<int>(std::lround(c.x));
    const int y0 = static_cast<int>(std::lround(c.y));
    const SDL_Rect r{x0, y0, std::max(0, static_cast<int>(std::lround(c.x + c.w)) - x0),
                     std::max(0, static_cast<int>(std::lround(c.y + c.h)) - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::PushClip(RectF clip) {
    // Each entry already holds the overlap with those below it, so PopClip need only apply the new
    // top again.
    clipStack_.push_back(clipStack_.empty() ? clip : Intersect(clipStack_.back(), clip));
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (clipStack_.empty()) {
        Log::Warning("SdlRenderer: PopClip without a PushClip");
        return;
    }
    clipStack_.pop_back();
    ApplyClip();
}

// Shows nothing by itself; Present does that for a window. Clips that were not popped are logged
// and dropped here.
void SdlRenderer::EndFrame() {
    if (!clipStack_.empty()) {
        Log::Warning("SdlRenderer: {} clip(s) left pushed at the end of a frame", clipStack_.size());
        clipStack_.clear();
        ApplyClip();
    }
}

bool SdlRenderer::ReadPixels(std::vector<std::uint32_t>& argb, int& width, int& height) {
    const glm::ivec2 size = OutputSize();
    width = size.x;
    height = size.y;
    if (width <= 0 || height <= 0) return false;
    argb.resize(static_cast<std::size_t>(width) * height);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4);
    // The clip lifted for the read is put back before the result is tested, so a failed read
    // restores it too.
    ApplyClip();
    if (rc != 0) {
        Log::Error("SdlRenderer: cannot read the picture back: {}", SDL_GetError());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------- text

bool SdlRenderer::FontsAvailable() const {
    std::error_code ec;
    // With the error code the checks do not throw; a path that cannot be examined counts as
    // missing.
    return std::filesystem::exists(kRegularFontPath, ec) && std::filesystem::exists(kBoldFontPath, ec);
}

_TTF_Font* SdlRenderer::Font(int pixelSize, bool bold, int outline) {
    if (!ttfReady_) return nullptr;
    // Size, outline and weight share one integer: 16 pixels, outline 2 and bold give 4096 + 4 + 1
    // = 4101.
    const int key = (pixelSize << 8) | (std::min(outline, 127) << 1) | (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // At the limit all fonts are closed together, so a returned font must not be kept past the
    // next call of Font.
    if (fonts_.size() >= kFontCacheLimit) {
        // Texts already rendered keep their textures; only the faces go.
        for (auto& [k, f] : fonts_) {
            if (f) TTF_CloseFont(f);
        }
        fonts_.clear();
    }
    const char* path = bold ? kBoldFontPath : kRegularFontPath;
    TTF_Font* font = TTF_OpenFont(path, pixelSize);
    if (!font) {
        if (!fontErrorShown_) {
            fontErrorShown_ = true;
            Log::Error(
                "SdlRenderer: cannot open the font {} ({}); texts are not drawn. Install the "
                "fonts-dejavu-core package.",
                path, TTF_GetError());
        }
    } else if (outline > 0) {
        // The outline is a setting of the font object itself, which is why it is part of the key.
        TTF_SetFontOutline(font, outline);
    }
    fonts_.emplace(key, font);  // a failed font stays null so the error is not repeated
    return font;
}

// SDL_ttf wants a terminating zero, which a string_view does not promise. The pointer holds until
// the next call overwrites the shared buffer.
const char* SdlRenderer::Terminated(std::string_view text) {
    textScratch_.assign(text.data(), text.size());
    return textScratch_.c_str();
}

// Returns the rendered text from the cache, rendering it on a miss; null means it could not be
// drawn. The entry belongs to the cache, and a later call may evict it.
const SdlRenderer::TextEntry* SdlRenderer::Text(std::string_view text, int size, bool bold, int wrap,
                                                int align, int outline) {
    std::uint64_t key = std::hash<std::string_view>{}(text);
    key = Mix(key, static_cast<std::uint64_t>(size));
    key = Mix(key, static_cast<std::uint64_t>(bold));
    key = Mix(key, static_cast<std::uint64_t>(wrap));
    key = Mix(key, static_cast<std::uint64_t>(align));
    key = Mix(key, static_cast<std::uint64_t>(outline));
    if (auto it = textIndex_.find(key); it != textIndex_.end()) {
        TextEntry& e = *it->second;
        if (e.text == text && e.size == size && e.bold == bold && e.wrap == wrap && e.align == align &&
            e.outline == outline) {
            // Moving the node to the front marks it as recently used; splice keeps list iterators
            // valid, so textIndex_ needs no update.
            textLru_.splice(textLru_.begin(), textLru_, it->second);
            return &e;
        }
        // A hash collision: the newcomer takes the slot.
        if (e.texture) SDL_DestroyTexture(e.texture);
        textLru_.erase(it->second);
        textIndex_.erase(it);
    }

    TTF_Font* font = Font(size, bold, outline);
    if (!font) return nullptr;
    // Rendered in white so that DrawText can give it a colour at draw time; the colour is no part
    // of the key, and one texture serves them all.
    const SDL_Color white{255, 255, 255, 255};
    const char* cstr = Terminated(text);
    SDL_Surface* surface = nullptr;
    if (wrap > 0) {
        TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                   : TTF_WRAPPED_ALIGN_RIGHT);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, cstr, white, static_cast<Uint32>(wrap));
    } else {
        surface = TTF_RenderUTF8_Blended(font, cstr, white);
    }
    if (!surface) {
        Log::Warning("SdlRenderer: cannot render the text '{}': {}", text, TTF_GetError());
        // Failures are not cached, so the next draw of the text tries again.
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Warning("SdlRenderer: cannot make a texture for the text '{}': {}", text, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    // Room is made at the old end before the new entry goes in at the front. The index entry is
    // erased first, since its key is read from the node about to be removed.
    if (textLru_.size() >= kTextCacheLimit) {
        TextEntry& old = textLru_.back();
        if (old.texture) SDL_DestroyTexture(old.texture);
        textIndex_.erase(old.key);
        textLru_.pop_back();
    }
    textLru_.push_front(TextEntry{key, std::string(text), size, wrap, align, outline, bold, texture, w, h});
    textIndex_[key] = textLru_.begin();
    return &textLru_.front();
}

int SdlRenderer::RenderSize(float pixelSize) {
    // Small sizes render exactly. Larger ones snap up to a ladder of 6 % steps and are drawn scaled
    // down a little, so that a text whose size animates (a popping panel, a resizing window) reuses
    // a few fonts and textures instead of rendering every integer size on the way.
    constexpr float kExactBelow = 20.0f;
    constexpr float kStep = 1.06f;
    const float px = std::clamp(pixelSize, 1.0f, 512.0f);
    if (px <= kExactBelow) return static_cast<int>(std::lround(px));
    // 32 pixels lie 8.07 steps above 20, so step 9 is taken, 33.8, and the font opens at 34. The
    // small amounts subtracted keep rounding noise from pushing a size that lies on a step up to
    // the next one.
    const float steps = std::ceil(std::log(px / kExactBelow) / std::log(kStep) - 1e-4f);
    return std::min(512, static_cast<int>(std::ceil(kExactBelow * std::pow(kStep, steps) - 1e-3f)));
}

// Measures at the size DrawText would render and scales the result to the size asked for, so both
// agree on the extent.
glm::vec2 SdlRenderer::MeasureText(std::string_view text, const TextStyle& style) {
    const int size = RenderSize(style.pixelSize);
    const float scale = std::max(1.0f, style.pixelSize) / static_cast<float>(size);
    TTF_Font* font = Font(size, style.bold, 0);
    // Without a font the size is estimated from the byte count: 10 bytes at 20 pixels give 110 by
    // 23.4.
    if (!font) return {0.55f * style.pixelSize * static_cast<float>(text.size()), 1.17f * style.pixelSize};
    // Empty text has no width but keeps a line's height.
    if (text.empty()) return {0.0f, static_cast<float>(TTF_FontLineSkip(font)) * scale};
    const std::uint64_t key =
        Mix(Mix(std::hash<std::string_view>{}(text), static_cast<std::uint64_t>(size)), style.bold ? 1 : 0);
    if (auto it = measures_.find(key); it != measures_.end() && it->second.size == size &&
                                       it->second.bold == style.bold && it->second.text == text) {
        return {static_cast<float>(it->second.width) * scale, static_cast<float>(it->second.height) * scale};
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, Terminated(text), &w, &h) != 0) return {0.0f, 0.0f};
    if (measures_.size() >= kMeasureCacheLimit) measures_.clear();
    // Stores the unscaled extent, so sizes that snap to the same font size share one entry. A
    // colliding text simply replaces the old one.
    measures_[key] = MeasureEntry{std::string(text), size, style.bold, w, h};
    return {static_cast<float>(w) * scale, static_cast<float>(h) * scale};
}

void SdlRenderer::DrawText(std::string_view text, RectF box, const TextStyle& style) {
    if (text.empty() || style.color.a <= 0.0f || style.pixelSize < 1.0f) return;
    const int size = RenderSize(style.pixelSize);
    const float scale = style.pixelSize / static_cast<float>(size);  // output pixels per rendered pixel
    // The box width is converted to rendered pixels, since wrapping happens before scaling: 300 at
    // a scale of 32/34 wraps at 319. At least 1 is passed, because 0 means no wrapping to Text.
    const int wrap = style.wrap ? std::max(1, static_cast<int>(std::lround(box.w / scale))) : 0;
    // These codes are the ones Text turns into SDL_ttf's alignments: 0 left, 1 centre, 2 right.
    const int align = style.hAlign == HAlign::Left ? 0 : style.hAlign == HAlign::Center ? 1 : 2;
    const TextEntry* e = Text(text, size, style.bold, wrap, align, 0);
    if (!e) return;

    const float w = static_cast<float>(e->width) * scale, h = static_cast<float>(e->height) * scale;
    // Text larger than its box is not shrunk; centred text then sticks out equally on both sides.
    const float x = style.hAlign == HAlign::Left     ? box.x
                    : style.hAlign == HAlign::Center ? box.x + (box.w - w) * 0.5f
                                                     : box.x + box.w - w;
    const float y = style.vAlign == VAlign::Top      ? box.y
                    : style.vAlign == VAlign::Middle ? box.y + (box.h - h) * 0.5f
                                                     : box.y + box.h - h;
    // Whole pixels keep glyphs rendered at their own size sharp.
    const float dx = scale == 1.0f ? std::round(x) : x;
    const float dy = scale == 1.0f ? std::round(y) : y;
    // The texture is taken out of the entry before the outline is looked up, as that second call
    // of Text changes the cache.
    SDL_Texture* inner = e->texture;

    // The outline is converted to rendered pixels as well; one that rounds to 0 is not drawn.
    const int outline = static_cast<int>(std::lround(style.outlineWidth / scale));
    if (outline > 0 && style.outlineColor.a > 0.0f) {
        // The outlined glyphs are a silhouette grown by `outline` pixels on every side.
        if (const TextEntry* o = Text(text, size, style.bold, wrap, align, outline)) {
            SDL_SetTextureColorMod(o->texture, Channel(style.outlineColor.r), Channel(style.outlineColor.g),
                                   Channel(style.outlineColor.b));
            // The text's own alpha is multiplied in, so the outline fades together with the text.
            SDL_SetTextureAlphaMod(o->texture, Channel(style.outlineColor.a * style.color.a));
            const float grow = static_cast<float>(outline) * scale;
            const SDL_FRect od{dx - grow, dy - grow, static_cast<float>(o->width) * scale,
                               static_cast<float>(o->height) * scale};
            // The outline goes down first, so that the text covers its inner part and only the rim
            // shows.
            SDL_RenderCopyF(renderer_, o->texture, nullptr, &od);
        }
    }
    // The colour is passed unmultiplied, unlike in ApplyTint, because text textures blend with
    // straight alpha.
    SDL_SetTextureColorMod(inner, Channel(style.color.r), Channel(style.color.g), Channel(style.color.b));
    SDL_SetTextureAlphaMod(inner, Channel(style.color.a));
    const SDL_FRect d{dx, dy, w, h};
    SDL_RenderCopyF(renderer_, inner, nullptr, &d);
}

}  // namespace engine

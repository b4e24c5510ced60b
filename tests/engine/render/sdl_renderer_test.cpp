// The SDL backend drawing in software into memory: no window or display needed.
#include "engine/render/sdl_renderer.h"

#include "engine/core/log.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_painter.h"
#include "tests/engine/render/test_screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>

namespace {

using namespace engine;
using namespace testcolours;

// Packs the colour as 0xAARRGGBB, the layout in which ReadPixels hands back its pixels. Red at
// half alpha becomes 0x80ff0000, since 127.5 rounds up to 128. Channels must lie in 0..1.
std::uint32_t Argb(Color c) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255.0f)); };
    return (ch(c.a) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// One byte of a packed pixel: shift 16 is red, 8 green, 0 blue. It is returned as an int so that
// differences may go below zero.
int Channel(std::uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 0xff);
}

// Colour distance of the RGB channels.
int Distance(std::uint32_t a, std::uint32_t b) {
    // The sum of three differences, from 0 for equal colours to 765 between black and white; alpha
    // has no part in it.
    return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
           std::abs(Channel(a, 0) - Channel(b, 0));
}

class SoftwareRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = SdlRenderer::Software(64, 64);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use the
        // renderer without checking it.
        ASSERT_TRUE(renderer);
    }
    // Reads the whole picture anew on each call, so it shows what has been drawn up to now. x and
    // y must lie inside the 64 x 64 picture; a failed read gives 0, the same as transparent black.
    std::uint32_t At(int x, int y) {
        int w = 0, h = 0;
        if (!renderer->ReadPixels(pixels, w, h)) return 0;
        return pixels[static_cast<std::size_t>(y) * w + x];
    }
    // The corner radius is 0, so this is a full 32 x 32 square, evenly white at the given alpha.
    // The texture belongs to the fixture's renderer and cannot be drawn by another one.
    TextureId WhiteDisc(float alpha) {
        SpritePainter p(32, 32);
        p.RoundedRect({0, 0, 32, 32}, 0, Fill::Solid(Color::White().WithAlpha(alpha)));
        return renderer->CreateTexture(32, 32, p.Pixels(), p.Stride());
    }

    std::unique_ptr<SdlRenderer> renderer;
    std::vector<std::uint32_t> pixels;
};

TEST_F(SoftwareRenderer, FillsAndClipsNest) {
    renderer->BeginFrame(Color::Black());
    renderer->PushClip({0, 0, 32, 64});
    renderer->PushClip({16, 0, 48, 32});  // intersects to {16, 0, 16, 32}
    renderer->FillRect({0, 0, 64, 64}, kSky);
    renderer->PopClip();
    // Covers x from 0 to 63 but shows up to 31: PopClip has to bring back the outer clip, neither
    // keeping the inner one nor dropping both.
    renderer->FillRect({0, 40, 64, 8}, kEmber);  // the outer clip again
    renderer->PopClip();
    renderer->EndFrame();
    // One pixel inside both clips, then one in the outer clip alone and one in the inner clip
    // alone; the last two must stay black.
    EXPECT_EQ(At(20, 10), Argb(kSky) | 0xff000000u);
    EXPECT_EQ(At(10, 10) & 0xffffff, 0u);
    EXPECT_EQ(At(40, 10) & 0xffffff, 0u);
    EXPECT_EQ(At(10, 44) & 0xffffff, Argb(kEmber) & 0xffffff);
    EXPECT_EQ(At(40, 44) & 0xffffff, 0u);
}

TEST_F(SoftwareRenderer, TranslucentTexturesAndTintsBlendOnce) {
    // Cairo's premultiplied pixels must not come out brighter than their alpha allows.
    const TextureId half = WhiteDisc(0.5f);
    const TextureId full = WhiteDisc(1.0f);
    renderer->BeginFrame(Color::Black());
    // The texture holds colour already multiplied by alpha, 128 for half white. Multiplying by
    // alpha once more while blending would give 64 instead of the 128 expected below.
    renderer->DrawTexture(half, {}, {0, 0, 32, 32}, 0, {}, Color::White(), false, false);
    renderer->DrawTexture(full, {}, {32, 0, 32, 32}, 0, {}, Color{1.0f, 0.0f, 0.0f, 0.5f}, false, false);
    renderer->DrawTexture(full, {}, {0, 32, 32, 32}, 0, {}, Color::Clear(), false, false);
    renderer->EndFrame();
    EXPECT_NEAR(Channel(At(16, 16), 16), 128, 3);
    EXPECT_NEAR(Channel(At(16, 16), 0), 128, 3);
    EXPECT_NEAR(Channel(At(48, 16), 16), 128, 3) << "red tint at half alpha";
    EXPECT_EQ(Channel(At(48, 16), 8), 0);
    EXPECT_EQ(At(16, 48) & 0xffffff, 0u) << "a clear tint draws nothing";
}

TEST_F(SoftwareRenderer, GreyscaleMaterialDropsTheColour) {
    SpritePainter p(16, 16);
    p.RoundedRect({0, 0, 16, 16}, 0, Fill::Solid(kEmber));
    const TextureId red = renderer->CreateTexture(16, 16, p.Pixels(), p.Stride());
    renderer->BeginFrame(Color::Black());
    // The grey draw comes first and the normal one uses the same texture, so a material that stuck
    // to the texture or the renderer would show in the second.
    renderer->DrawTexture(red, {}, {0, 0, 16, 16}, 0, {}, Color::White(), false, false, Material::Greyscale);
    renderer->DrawTexture(red, {}, {16, 0, 16, 16}, 0, {}, Color::White(), false, false);
    renderer->EndFrame();
    const std::uint32_t grey = At(8, 8);
    EXPECT_EQ(Channel(grey, 16), Channel(grey, 8));
    EXPECT_EQ(Channel(grey, 8), Channel(grey, 0));
    // Equal channels alone would also be true of black; this makes sure that something was drawn.
    EXPECT_GT(Channel(grey, 0), 60);
    EXPECT_GT(Distance(At(24, 8), grey), 100) << "the normal draw keeps its colour";
}

TEST_F(SoftwareRenderer, FlipAndRotationMoveThePixels) {
    SpritePainter p(16, 16);
    p.RoundedRect({0, 0, 8, 16}, 0, Fill::Solid(Color::White()));  // the left half
    const TextureId half = renderer->CreateTexture(16, 16, p.Pixels(), p.Stride());
    renderer->BeginFrame(Color::Black());
    // Mirrored left to right, the white half covers x from 16 to 31 of the box.
    renderer->DrawTexture(half, {}, {0, 0, 32, 32}, 0, {}, Color::White(), true, false);
    // Turned by 90 degrees about (16, 16), measured from the box's corner and so its centre, which
    // keeps the picture within the same 32 x 32 pixels.
    renderer->DrawTexture(half, {}, {32, 32, 32, 32}, 90, {16, 16}, Color::White(), false, false);
    renderer->EndFrame();
    EXPECT_EQ(At(4, 16) & 0xffffff, 0u) << "flipped: the left half is empty";
    EXPECT_EQ(At(28, 16) & 0xffffff, 0xffffffu);
    EXPECT_EQ(At(48, 36) & 0xffffff, 0xffffffu) << "turned clockwise: the left half is on top";
    EXPECT_EQ(At(48, 60) & 0xffffff, 0u);
}

TEST_F(SoftwareRenderer, ATextureDrawnAtASteadySizeIsResampledOnce) {
    SpritePainter p(32, 32);
    p.RoundedRect({0, 0, 16, 32}, 0, Fill::Solid(Color::White()));  // the left half
    const TextureId half = renderer->CreateTexture(32, 32, p.Pixels(), p.Stride());
    // Draws one texture at three steady places: plain, tinted at a fractional size, and turned. A
    // positive argument adds a fourth draw of that size, which stands for an animation.
    auto frame = [&](float animated) {
        renderer->BeginFrame(Color::Black());
        renderer->DrawTexture(half, {}, {0, 0, 16, 16}, 0, {}, Color::White(), false, false);
        renderer->DrawTexture(half, {}, {32, 0, 16.7f, 16.2f}, 0, {}, Color{1.0f, 0.0f, 0.0f, 1.0f}, false,
                              false);
        if (animated > 0.0f) {
            renderer->DrawTexture(half, {}, {0, 32, animated, animated}, 0, {}, Color::White(), false, false);
        }
        renderer->DrawTexture(half, {}, {32, 32, 16, 16}, 90, {8, 8}, Color::White(), false, false);
        renderer->EndFrame();
    };
    frame(0.0f);
    EXPECT_EQ(renderer->CachedScaledCopies(), 0u) << "a size seen once may be a step of an animation";
    // Taken before there is a copy, to compare with the same pixels once the copy is used.
    const std::uint32_t firstLeft = At(4, 8), firstRight = At(12, 8);
    // The second frame at the same size is what makes the renderer keep a copy.
    frame(0.0f);
    EXPECT_EQ(renderer->CachedScaledCopies(), 1u)
        << "16.7 x 16.2 is drawn as 16 x 16, and so is the turned one: one copy";
    // The copy shows what the scaled draw showed: a white left half, nothing on the right, the tint.
    EXPECT_EQ(At(4, 8) & 0xffffff, 0xffffffu);
    EXPECT_EQ(At(12, 8) & 0xffffff, 0u);
    // The copy is resampled in a different way from SDL's own scaling, so a small difference is
    // allowed; a visible jump when the copy takes over is not.
    EXPECT_LE(Distance(At(4, 8), firstLeft), 6);
    EXPECT_LE(Distance(At(12, 8), firstRight), 6);
    EXPECT_EQ(At(36, 8) & 0xffffff, 0xff0000u) << "the tint applies to the copy";
    // Edge pixels average what they cover: output x = 7 takes source 13..16 at 1/8, 3/8, 3/8, 1/8,
    // of which 13..15 are white, so 7/8 white; x = 8 takes 15..18, only 15 white: 1/8.
    EXPECT_NEAR(Channel(At(7, 8), 8), 223, 6);
    // 255 x 7/8 is 223 and 255 / 8 is 32. Picking the nearest source pixel would give 255 and 0
    // instead.
    EXPECT_NEAR(Channel(At(8, 8), 8), 32, 6);
    EXPECT_EQ(At(40, 36) & 0xffffff, 0xffffffu) << "turned clockwise from the copy: the left half on top";
    // The turned box covers y from 32 to 47, with its middle at 40: y = 36 is in the white half
    // and y = 44 in the empty one.
    EXPECT_EQ(At(40, 44) & 0xffffff, 0u);

    // A size that changes every frame (a gear growing in) makes no copies; the steady ones stay.
    for (float size = 20.0f; size < 28.0f; size += 1.0f) frame(size);
    // The eight sizes from 20 to 27 were each drawn in one frame. Keeping a copy of each would
    // fill the texture's share of the cache with pictures of no further use.
    EXPECT_EQ(renderer->CachedScaledCopies(), 1u);
    // Copies go with their source texture; otherwise they would be left behind with nothing to
    // draw them for.
    renderer->DestroyTexture(half);
    EXPECT_EQ(renderer->CachedScaledCopies(), 0u);
}

TEST_F(SoftwareRenderer, MoreSteadySizesThanCopiesKeepTheFirstCopies) {
    SpritePainter p(32, 32);
    p.RoundedRect({0, 0, 32, 32}, 0, Fill::Solid(Color::White()));
    const TextureId square = renderer->CreateTexture(32, 32, p.Pixels(), p.Stride());
    // Two sizes more than one texture may keep copies of, running from 10 pixels up in steps of
    // one.
    const int sizes = static_cast<int>(SdlRenderer::kScaledCopiesPerTexture) + 2;
    for (int frame = 0; frame < 4; ++frame) {
        renderer->BeginFrame(Color::Black());
        for (int i = 0; i < sizes; ++i) {
            const float size = 10.0f + static_cast<float>(i);
            renderer->DrawTexture(square, {}, {0, 0, size, size}, 0, {}, Color::White(), false, false);
        }
        renderer->EndFrame();
        // In frame 0 each size is seen for the first time and no copy is due yet. From frame 1 on
        // the count must sit at the limit. Throwing out a copy for each extra size would go round
        // in circles, since the one thrown out is wanted again in the next frame.
        if (frame > 0) {
            EXPECT_EQ(renderer->CachedScaledCopies(), SdlRenderer::kScaledCopiesPerTexture)
                << "the extra sizes are drawn by SDL; no copy is thrown away for them";
        }
    }
    EXPECT_EQ(At(14, 14) & 0xffffff, 0xffffffu) << "the largest, drawn without a copy, is there";
}

TEST_F(SoftwareRenderer, GeometryDrawsColouredTriangles) {
    // Covers the half of the picture where x + y is below 64, with (10, 10) inside and (60, 60)
    // outside. Texture 0 in the call below means no texture, just the vertex colours.
    const std::array<Vertex, 3> tri = {{{{0, 0}, kLeaf, {}}, {{64, 0}, kLeaf, {}}, {{0, 64}, kLeaf, {}}}};
    const std::array<int, 3> idx = {0, 1, 2};
    renderer->BeginFrame(Color::Black());
    renderer->DrawGeometry(tri.data(), 3, idx.data(), 3, 0);
    // With three vertices the valid indices are 0 to 2; 7 would read past the end of the array.
    const std::array<int, 3> bad = {0, 1, 7};
    Log::SetConsoleEnabled(false);
    LogCapture log;
    // Refused inside an open frame: the triangle drawn before it must still be there after
    // EndFrame.
    renderer->DrawGeometry(tri.data(), 3, bad.data(), 3, 0);
    Log::SetConsoleEnabled(true);
    renderer->EndFrame();
    EXPECT_EQ(At(10, 10) & 0xffffff, Argb(kLeaf) & 0xffffff);
    EXPECT_EQ(At(60, 60) & 0xffffff, 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "an index outside the vertices is refused";
}

// Corners from a cached disc, the rest in rectangles that do not overlap: a see-through colour is laid
// on once everywhere, the corners are cut round and soft, and drawing again makes no new texture.
TEST_F(SoftwareRenderer, RoundedFillsAreRoundSoftAndLaidOnOnce) {
    renderer->BeginFrame(Color::Black());
    renderer->FillRoundedRect({4, 4, 56, 40}, 12, Color{1.0f, 1.0f, 1.0f, 0.5f});
    // Half of the shorter side is 10 / 2 = 5, so the bar ends in two half circles.
    renderer->FillRoundedRect({4, 50, 56, 10}, 12, Color::White());  // radius clamped to 5
    renderer->EndFrame();
    // Half white over black is 128 wherever the panel is whole: middle, edges, the seams of the parts.
    for (auto [x, y] : {std::pair{32, 24}, {32, 5}, {5, 24}, {16, 10}, {47, 37}, {15, 15}, {48, 15}}) {
        // Where two parts overlapped, half white laid on twice would read about 191; a gap between
        // them would read 0.
        EXPECT_NEAR(Channel(At(x, y), 8), 128, 3) << "at " << x << "," << y;
    }
    EXPECT_EQ(At(4, 4) & 0xffffff, 0u) << "the corner is cut away";
    // The last pixel of the panel: 4 + 56 - 1 across and 4 + 40 - 1 down.
    EXPECT_EQ(At(59, 43) & 0xffffff, 0u);
    // The corner's circle has its centre at (16, 16). The middle of this pixel, (7.5, 7.5), is 8.5
    // x 1.414 = 12.02 away from it, almost exactly the radius of 12. About half of it is covered,
    // so it reads near 64, between black and the panel's 128.
    const int edge = Channel(At(7, 7), 8);  // on the arc: partly covered
    EXPECT_GT(edge, 10);
    EXPECT_LT(edge, 120);
    EXPECT_EQ(At(32, 55) & 0xffffff, 0xffffffu);
    EXPECT_EQ(At(4, 50) & 0xffffff, 0u);
    // Radius 12 and the clamped radius 5; the four corners of a panel share a disc.
    EXPECT_EQ(renderer->CachedCorners(), 2u) << "one disc per radius";

    renderer->BeginFrame(Color::Black());
    renderer->FillRoundedRect({4, 4, 56, 40}, 12, kSky);
    renderer->EndFrame();
    // The radius is known and the colour is new: the tint is applied when drawing, so no further
    // disc is made.
    EXPECT_EQ(renderer->CachedCorners(), 2u);
    EXPECT_EQ(At(32, 24), Argb(kSky)) << "an opaque panel is exactly its colour";
}

TEST_F(SoftwareRenderer, TextIsAlignedInItsBoxAndCached) {
    if (!renderer->FontsAvailable()) GTEST_SKIP() << "DejaVu fonts not installed";
    // A wider picture than the fixture's, to leave room between left, centred and right-aligned
    // text.
    auto big = SdlRenderer::Software(200, 60);
    TextStyle style;
    style.pixelSize = 30;
    style.color = Color::White();
    style.hAlign = HAlign::Right;
    const glm::vec2 size = big->MeasureText("Gear", style);
    EXPECT_GT(size.x, 40.0f);
    EXPECT_GT(size.y, 28.0f);
    big->BeginFrame(Color::Black());
    big->DrawText("Gear", {0, 0, 200, 60}, style);
    big->DrawText("Gear", {0, 0, 200, 60}, style);
    big->EndFrame();
    // The second draw has the same text and style, so it must reuse the first one's entry.
    EXPECT_EQ(big->CachedTexts(), 1u);
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(big->ReadPixels(px, w, h));
    // Starts past the last column, so that any lit pixel lowers it. With nothing lit it would stay
    // there and pass the last check, which is why lit is checked as well.
    int minX = w;
    int lit = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((px[static_cast<std::size_t>(y) * w + x] & 0xff) > 128) {
                minX = std::min(minX, x);
                ++lit;
            }
        }
    }
    EXPECT_GT(lit, 100);
    // If the text measures 80 pixels, it must start to the right of 116; centred text would start
    // near 60 and left-aligned text near 0. The 4 pixels allow for the difference between measured
    // and lit width.
    EXPECT_GT(minX, 200 - static_cast<int>(size.x) - 4) << "right-aligned text starts near the right edge";
}

TEST_F(SoftwareRenderer, TextCacheKeepsAtMostItsLimit) {
    if (!renderer->FontsAvailable()) GTEST_SKIP() << "DejaVu fonts not installed";
    renderer->BeginFrame(Color::Black());
    TextStyle style;
    style.pixelSize = 8;
    // Each number is a different text and needs its own entry, so 20 entries have to give way
    // within one frame.
    for (std::size_t i = 0; i < SdlRenderer::kTextCacheLimit + 20; ++i) {
        renderer->DrawText(std::to_string(i), {0, 0, 64, 64}, style);
    }
    renderer->EndFrame();
    // Equal to the limit, not merely below it: this shows that the cache fills up as well as that
    // it stops growing.
    EXPECT_EQ(renderer->CachedTexts(), SdlRenderer::kTextCacheLimit);
}

TEST(TextSizes, AnimatedSizesShareAFewRenderSizes) {
    std::set<int> used;
    int previous = 0;
    // A quarter is exact in binary, so the loop reaches 300 without drift: 1197 sizes are asked
    // for in all.
    for (float px = 1.0f; px <= 300.0f; px += 0.25f) {
        const int size = SdlRenderer::RenderSize(px);
        // Must not step back while the size grows, or text that is growing would flicker between
        // sizes.
        EXPECT_GE(size, previous) << px;
        EXPECT_GE(static_cast<float>(size), std::round(px) - 0.5f) << "never rendered smaller: " << px;
        // At 100 pixels the render size may be from 100 to 107: text is scaled down a little to
        // fit, which keeps it sharper than scaling up.
        EXPECT_LE(static_cast<float>(size), px * 1.06f + 1.0f) << "one 6 % step, in whole pixels: " << px;
        previous = size;
        used.insert(size);
    }
    EXPECT_EQ(SdlRenderer::RenderSize(14.0f), 14) << "small sizes are exact";
    // 1197 requests end up in fewer than 75 sizes, so an animation does not render its text afresh
    // for each step.
    EXPECT_LT(used.size(), 75u);
}

TEST(SoftwareScreen, TestScreenDrawsEverythingAndSavesAPng) {
    Runtime rt;
    auto& system = rt.Get<RenderSystem>();
    // Set before the screen is built and drawn; from here on the system owns the renderer, and the
    // test reaches it through GetRenderer.
    system.SetRenderer(SdlRenderer::Software(540, 960));
    testscreen::Build(rt);
    rt.Tick();
    system.Draw();

    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(system.GetRenderer().ReadPixels(px, w, h));
    ASSERT_EQ(w, 540);
    std::set<std::uint32_t> colours(px.begin(), px.end());
    EXPECT_GT(colours.size(), 500u) << "a picture, not a blank";

    const RectF button = testscreen::ButtonRect(system.Viewport());
    const std::uint32_t green = Argb(testscreen::kButtonColor) & 0xffffff;
    // Truncates to a pixel and drops the alpha byte, as green above has had its own masked off.
    auto at = [&](float x, float y) {
        return px[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] & 0xffffff;
    };
    // Two pixels in from the top left corner, and as far in from the bottom right one, where x + w
    // and y + h are already outside.
    EXPECT_EQ(at(button.x + 2, button.y + 2), green);
    EXPECT_EQ(at(button.x + button.w - 3, button.y + button.h - 3), green);
    EXPECT_NE(at(button.x - 3, button.y + 2), green);
    EXPECT_NE(at(button.x + 2, button.y - 3), green);

    // Kept in the working folder (the build tree under ctest) for people to look at.
    const std::string path = "software_test_screen.png";
    // Without this, an older picture could pass the load below even if saving wrote nothing.
    std::filesystem::remove(path);
    ASSERT_TRUE(SaveScreenshot(system.GetRenderer(), path));
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 540);
    EXPECT_EQ(back->h, 960);
    SDL_FreeSurface(back);
}

TEST(Screenshot, HeadlessRunDrawsTheScreenInSoftware) {
    Runtime rt;
    rt.AddScreen("test", [](Runtime& r) { testscreen::Build(r); });
    rt.StartScreen(0);
    const std::string path = (std::filesystem::temp_directory_path() / "cogstorm_headless_shot.png").string();
    // No renderer is set beforehand: the call takes the picture's size, runs the three frames and
    // saves what was drawn.
    ASSERT_TRUE(RunFramesAndSaveScreenshot(rt, 3, path, {270, 480}));
    EXPECT_EQ(rt.GetTime().frameCount, 3u);
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr);
    // The width asked for in the call, not the 540 that a default window has.
    EXPECT_EQ(back->w, 270);
    SDL_FreeSurface(back);
    std::filesystem::remove(path);
}

TEST(Screenshot, NullRendererHasNoPicture) {
    Log::SetConsoleEnabled(false);
    LogCapture log;
    NullRenderer null;
    // There are no pixels to read back, so saving must return false and log one error, which lets
    // the caller react and leaves a trace in the log.
    EXPECT_FALSE(SaveScreenshot(null, "/nonexistent/never.png"));
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace

/*
 * Paints on small canvases and reads single pixels back to check coverage, colour storage,
 * effects, erasing, strokes and text placement. A pixel is a 32-bit word with alpha in the top
 * byte and red in the next. Painting accumulates on a canvas, so tests call Clear between
 * unrelated shapes and leave it out where an erase has to cut into earlier work.
 */
#include "engine/render/sprite_painter.h"
#include "tests/engine/render/painter_test_support.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using namespace engine;

using engine::testing::Alpha;
using engine::testing::CountOpaque;

TEST(SpritePainter, ShapesCoverTheirAreaWithSoftEdges) {
    SpritePainter p(64, 64);
    ASSERT_TRUE(p.Ok());
    EXPECT_EQ(CountOpaque(p, 1), 0) << "a new canvas is transparent";
    p.Circle({32, 32}, 20, Fill::Solid(Color::White()));
    EXPECT_EQ(p.PixelAt(32, 32), 0xffffffffu);
    EXPECT_EQ(p.PixelAt(2, 2), 0u);
    // Anti-aliased: a ring of partly covered pixels around the edge.
    EXPECT_GT(CountOpaque(p, 1) - CountOpaque(p, 255), 60);
    // A radius of 20 gives an area of about 1257 pixels; the tolerance of 40 is roughly three
    // percent.
    EXPECT_NEAR(CountOpaque(p), 3.14159 * 400, 40);

    p.Clear();
    p.Ring({32, 32}, 20, 12, Fill::Solid(Color::White()));
    EXPECT_EQ(Alpha(p.PixelAt(32, 32)), 0u) << "a ring is hollow";
    // This point is 16 from the centre, midway between the radii 12 and 20.
    EXPECT_EQ(Alpha(p.PixelAt(48, 32)), 255u);

    p.Clear();
    // The rectangle spans x 8 to 56 and y 8 to 40, so the sample at y 50 lies below it.
    p.RoundedRect({8, 8, 48, 32}, 10, Fill::Solid(Color::White()));
    EXPECT_EQ(Alpha(p.PixelAt(32, 24)), 255u);
    EXPECT_EQ(Alpha(p.PixelAt(8, 8)), 0u) << "rounded corner";
    EXPECT_EQ(Alpha(p.PixelAt(32, 50)), 0u);
}

TEST(SpritePainter, FillsAreStraightColoursStoredPremultiplied) {
    SpritePainter p(16, 16);
    // Half of 255 is about 128, for alpha and for red alike. Unmultiplied storage would leave red
    // at 255.
    p.RoundedRect({0, 0, 16, 16}, 0, Fill::Solid(Color{1.0f, 0.0f, 0.0f, 0.5f}));
    const std::uint32_t px = p.PixelAt(8, 8);
    EXPECT_NEAR(static_cast<int>(Alpha(px)), 128, 1);
    EXPECT_NEAR(static_cast<int>((px >> 16) & 0xff), 128, 1) << "red is premultiplied by its alpha";
    EXPECT_EQ(px & 0xffff, 0u);
}

TEST(SpritePainter, ShadowAndOutlineSitWhereAsked) {
    SpritePainter p(64, 64);
    // The outline is 4 wide and covers radii 8 to 12, so (34, 24), at radius 10, is in its middle.
    // The shadow's centre moves to (44, 44), clear of both disc and outline.
    p.Circle({24, 24}, 10,
             Fill::Solid(Color::White())
                 .WithOutline(Color::Black(), 4)
                 .WithShadow(Color{0, 0, 0, 0.5f}, {20, 20}));
    EXPECT_EQ(p.PixelAt(24, 24), 0xffffffffu);
    EXPECT_EQ(p.PixelAt(34, 24), 0xff000000u) << "the outline straddles the edge";
    EXPECT_NEAR(static_cast<int>(Alpha(p.PixelAt(44, 44))), 128, 1) << "the shadow is offset";
}

TEST(SpritePainter, FreePathsStrokesAndErasing) {
    SpritePainter p(64, 64);
    // A square with a square hole, filled even-odd: the hole stays empty.
    p.Path(
        Fill::Solid(Color::White()),
        [](cairo_t* cr) {
            // cairo_rectangle traces both squares in the same direction, so cairo's default
            // winding rule would fill the hole too.
            cairo_rectangle(cr, 8, 8, 48, 48);
            cairo_rectangle(cr, 24, 24, 16, 16);
        },
        true);
    EXPECT_EQ(Alpha(p.PixelAt(12, 12)), 255u);
    EXPECT_EQ(Alpha(p.PixelAt(32, 32)), 0u) << "the inner square is a hole";

    p.EraseRect({8, 8, 8, 8});
    EXPECT_EQ(Alpha(p.PixelAt(12, 12)), 0u);
    p.EraseCircle({48, 48}, 4);
    EXPECT_EQ(Alpha(p.PixelAt(48, 48)), 0u);
    EXPECT_EQ(Alpha(p.PixelAt(48, 12)), 255u) << "only the shapes are erased";

    p.Clear();
    // Closing this path would draw a diagonal through (32, 32), so that one sample rules out both
    // closing and filling.
    const std::array<glm::vec2, 3> zigzag = {{{4, 4}, {60, 4}, {60, 60}}};
    p.Stroke(zigzag, 6, Color::White());
    EXPECT_EQ(Alpha(p.PixelAt(32, 4)), 255u);
    EXPECT_EQ(Alpha(p.PixelAt(60, 32)), 255u);
    EXPECT_EQ(Alpha(p.PixelAt(32, 32)), 0u) << "a polyline is not closed or filled";
}

TEST(SpritePainter, ShadeMovesTowardsWhiteOrBlackAndKeepsAlpha) {
    const Color c{0.5f, 0.25f, 0.0f, 0.5f};
    // Each channel covers half its distance to 1: 0.25 + 0.75 * 0.5 = 0.625.
    const Color light = Shade(c, 0.5f);  // halfway to white
    EXPECT_FLOAT_EQ(light.r, 0.75f);
    EXPECT_FLOAT_EQ(light.g, 0.625f);
    EXPECT_FLOAT_EQ(light.a, 0.5f);
    const Color dark = Shade(c, -0.5f);  // halfway to black
    EXPECT_FLOAT_EQ(dark.r, 0.25f);
    EXPECT_FLOAT_EQ(dark.b, 0.0f);
    EXPECT_EQ(Shade(c, -3.0f), (Color{0, 0, 0, 0.5f})) << "amounts beyond 1 stop at black";
}

TEST(SpritePainter, LabelIsCentred) {
    SpritePainter p(100, 60);
    p.Label("88", {50, 30}, 40, Color::White(), true, 2);
    // The bounds start inside out, so the first solid pixel sets all four.
    int minX = 100, maxX = -1, minY = 60, maxY = -1;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (Alpha(p.PixelAt(x, y)) < 128) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
        }
    }
    // This has to stop the test: with nothing painted the starting bounds average 49.5 and 29.5,
    // which would pass both centre checks.
    ASSERT_GE(maxX, 0) << "the label painted nothing";
    EXPECT_NEAR((minX + maxX) / 2.0, 50.0, 2.0);
    EXPECT_NEAR((minY + maxY) / 2.0, 30.0, 2.0);
    EXPECT_GT(maxY - minY, 25);
}

}  // namespace

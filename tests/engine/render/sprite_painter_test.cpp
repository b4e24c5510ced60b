#include "engine/render/sprite_painter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;

std::uint32_t Alpha(std::uint32_t argb) {
    return argb >> 24;
}

int CountOpaque(SpritePainter& p, std::uint32_t minAlpha = 128) {
    int n = 0;
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) n += Alpha(p.PixelAt(x, y)) >= minAlpha ? 1 : 0;
    }
    return n;
}

TEST(SpritePainter, ShapesCoverTheirAreaWithSoftEdges) {
    SpritePainter p(64, 64);
    ASSERT_TRUE(p.Ok());
    EXPECT_EQ(CountOpaque(p, 1), 0) << "a new canvas is transparent";
    p.Circle({32, 32}, 20, Fill::Solid(Color::White()));
    EXPECT_EQ(p.PixelAt(32, 32), 0xffffffffu);
    EXPECT_EQ(p.PixelAt(2, 2), 0u);
    // Anti-aliased: a ring of partly covered pixels around the edge.
    EXPECT_GT(CountOpaque(p, 1) - CountOpaque(p, 255), 60);
    EXPECT_NEAR(CountOpaque(p), 3.14159 * 400, 40);

    p.Clear();
    p.Ring({32, 32}, 20, 12, Fill::Solid(Color::White()));
    EXPECT_EQ(Alpha(p.PixelAt(32, 32)), 0u) << "a ring is hollow";
    EXPECT_EQ(Alpha(p.PixelAt(48, 32)), 255u);

    p.Clear();
    p.RoundedRect({8, 8, 48, 32}, 10, Fill::Solid(Color::White()));
    EXPECT_EQ(Alpha(p.PixelAt(32, 24)), 255u);
    EXPECT_EQ(Alpha(p.PixelAt(8, 8)), 0u) << "rounded corner";
    EXPECT_EQ(Alpha(p.PixelAt(32, 50)), 0u);
}

TEST(SpritePainter, FillsAreStraightColoursStoredPremultiplied) {
    SpritePainter p(16, 16);
    p.RoundedRect({0, 0, 16, 16}, 0, Fill::Solid(Color{1.0f, 0.0f, 0.0f, 0.5f}));
    const std::uint32_t px = p.PixelAt(8, 8);
    EXPECT_NEAR(static_cast<int>(Alpha(px)), 128, 1);
    EXPECT_NEAR(static_cast<int>((px >> 16) & 0xff), 128, 1) << "red is premultiplied by its alpha";
    EXPECT_EQ(px & 0xffff, 0u);
}

TEST(SpritePainter, ShadowAndOutlineSitWhereAsked) {
    SpritePainter p(64, 64);
    p.Circle({24, 24}, 10,
             Fill::Solid(Color::White())
                 .WithOutline(Color::Black(), 4)
                 .WithShadow(Color{0, 0, 0, 0.5f}, {20, 20}));
    EXPECT_EQ(p.PixelAt(24, 24), 0xffffffffu);
    EXPECT_EQ(p.PixelAt(34, 24), 0xff000000u) << "the outline straddles the edge";
    EXPECT_NEAR(static_cast<int>(Alpha(p.PixelAt(44, 44))), 128, 1) << "the shadow is offset";
}

TEST(SpritePainter, GearHasTeethAndAHole) {
    SpritePainter p(128, 128);
    GearShape g;
    g.teeth = 8;
    g.radius = 56;
    g.toothDepth = 0.25f;
    g.holeRadius = 0.15f;
    g.shadow = false;
    p.Gear({64, 64}, g);
    EXPECT_EQ(Alpha(p.PixelAt(64, 64)), 0u) << "the axle hole";
    // Tooth 0 points up; between teeth 0 and 1 (22.5 degrees clockwise) the tip circle is empty.
    const float tipR = 52.0f;  // inside the tips, outside the root circle (42)
    EXPECT_EQ(Alpha(p.PixelAt(64, static_cast<int>(64 - tipR))), 255u);
    const float a = 22.5f * 3.14159f / 180.0f;
    EXPECT_EQ(Alpha(p.PixelAt(static_cast<int>(64 + tipR * std::sin(a)),
                              static_cast<int>(64 - tipR * std::cos(a)))),
              0u);
    EXPECT_EQ(Alpha(p.PixelAt(64, 64 + 30)), 255u) << "the web is solid";

    p.Clear();
    g.rotation = 22.5f;
    p.Gear({64, 64}, g);
    EXPECT_EQ(Alpha(p.PixelAt(64, static_cast<int>(64 - tipR))), 0u) << "rotation turns the teeth";
}

class IconTest : public ::testing::TestWithParam<int> {};

TEST_P(IconTest, PaintsInsideItsBoxAndNamesRoundTrip) {
    const auto glyph = static_cast<IconGlyph>(GetParam());
    const std::string_view name = IconName(glyph);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(IconFromName(name), glyph);

    SpritePainter p(96, 96);
    p.Icon(glyph, {16, 16, 64, 64});
    const int covered = CountOpaque(p);
    EXPECT_GT(covered, 64 * 64 / 10) << name << " is barely visible";
    // Nothing outside the box but a little shadow and outline spill.
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            if (x >= 12 && x < 84 && y >= 12 && y < 86) continue;
            ASSERT_EQ(Alpha(p.PixelAt(x, y)), 0u) << name << " spills at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllGlyphs, IconTest, ::testing::Range(0, kIconGlyphCount), [](const auto& info) {
    return std::string(IconName(static_cast<IconGlyph>(info.param)));
});

TEST(SpritePainter, TintedInterfaceGlyphTakesTheTint) {
    SpritePainter p(64, 64);
    p.Icon(IconGlyph::Pause, {0, 0, 64, 64}, Color::Rgb(0x00ff00));
    EXPECT_EQ(p.PixelAt(20, 32), 0xff00ff00u);
    EXPECT_EQ(IconFromName("no-such-glyph"), std::nullopt);
}

TEST(SpritePainter, LabelIsCentred) {
    SpritePainter p(100, 60);
    p.Label("88", {50, 30}, 40, Color::White(), true, 2);
    int minX = 100, maxX = -1, minY = 60, maxY = -1;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (Alpha(p.PixelAt(x, y)) < 128) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
        }
    }
    ASSERT_GE(maxX, 0) << "the label painted nothing";
    EXPECT_NEAR((minX + maxX) / 2.0, 50.0, 2.0);
    EXPECT_NEAR((minY + maxY) / 2.0, 30.0, 2.0);
    EXPECT_GT(maxY - minY, 25);
}

}  // namespace

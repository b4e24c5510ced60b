// The game's look and sound: what installing the game puts into a runtime, the sounds themselves,
// the icon glyphs and the gear.
#include "game/art/art.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_library.h"
#include "game/art/gear_art.h"
#include "game/art/icons.h"
#include "game/art/palette.h"
#include "game/art/sounds.h"
#include "game/game.h"
#include "tests/engine/render/painter_test_support.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace game::art {
namespace {

using engine::AudioClip;
using engine::SpritePainter;

using engine::testing::Alpha;
using engine::testing::CountOpaque;

// Loudest sample of either sign as a share of 32767. A clip with no samples gives 0, so the lower
// bound on the peak in the clip test catches an empty clip too.
float Peak(const AudioClip& clip) {
    int peak = 0;
    for (auto s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32767.0f;
}

// Average loudness on the same scale as Peak. The divisor is at least 1, so an empty clip gives 0
// instead of dividing by zero, and the sum is a double so that squares of a long clip add up
// without overflow.
float Rms(const AudioClip& clip) {
    double sum = 0.0;
    for (auto s : clip.samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / std::max<std::size_t>(1, clip.samples.size())) / 32767.0);
}

// ---------------------------------------------------------------------------------------------- install

class ArtInstall : public testing::GameTest {};

TEST_F(ArtInstall, InstallingTheGameRegistersItsColoursSpritesAndSounds) {
    StartRuntime();
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    auto& render = runtime->Get<engine::RenderSystem>();
    EXPECT_EQ(render.groundColor, Palette::Ink);
    EXPECT_EQ(render.letterboxColor, Palette::Night);

    auto& library = runtime->Get<engine::SpriteLibrary>();
    EXPECT_TRUE(library.Get("shape/gear"));
    // Walks the glyph table itself, so a glyph added there without a matching "icon/" sprite fails
    // here with no change to the test.
    for (const IconGlyph& glyph : IconGlyphs()) {
        EXPECT_TRUE(library.Get("icon/" + std::string(glyph.name))) << glyph.name;
    }
    auto& bank = runtime->Get<engine::SoundBank>();
    // A sample of the names; the exact count below covers the rest. A new sound needs that count
    // raised and a row of its own in kClips.
    for (std::string_view name : {sounds::kClick, sounds::kCoin, sounds::kMerge, sounds::kWin, sounds::kLose,
                                  sounds::kMusicCalm, sounds::kMusicBattle}) {
        EXPECT_TRUE(bank.Has(name)) << name;
    }
    EXPECT_EQ(bank.Names().size(), 18u);
    // Read after Has and Names on purpose: asking what is registered must not render anything
    // either.
    EXPECT_EQ(bank.RenderCount(), 0) << "nothing is synthesised until something plays";
}

// ---------------------------------------------------------------------------------------------- sounds

struct ClipCase {
    // What one registered sound must be: a length between both bounds, inclusive, and the loop
    // flag its clip should carry.
    std::string_view name;
    float minSeconds, maxSeconds;
    bool loop;
};

// Taps and ticks must be short to feel immediate; events may ring longer; music loops last a few
// seconds so the repetition is not tiresome.
const ClipCase kClips[] = {
    {sounds::kClick, 0.02f, 0.1f, false},      {sounds::kTick, 0.01f, 0.05f, false},
    {sounds::kTickLight, 0.01f, 0.05f, false}, {sounds::kCoin, 0.1f, 0.5f, false},
    {sounds::kMerge, 0.1f, 0.5f, false},       {sounds::kUpgrade, 0.2f, 0.8f, false},
    {sounds::kHit, 0.05f, 0.3f, false},        {sounds::kShoot, 0.05f, 0.3f, false},
    {sounds::kExplosion, 0.3f, 1.2f, false},   {sounds::kWave, 0.3f, 1.2f, false},
    {sounds::kFreeze, 0.2f, 1.0f, false},      {sounds::kSpeedUp, 0.1f, 0.6f, false},
    {sounds::kDeath, 0.2f, 0.8f, false},       {sounds::kCrumble, 0.5f, 1.5f, false},
    {sounds::kWin, 0.8f, 2.0f, false},         {sounds::kLose, 0.8f, 2.0f, false},
    {sounds::kMusicCalm, 3.0f, 12.0f, true},   {sounds::kMusicBattle, 3.0f, 12.0f, true},
};

TEST(GameSounds, EveryClipIsThereAudibleUnclippedAndOfItsLength) {
    engine::Runtime rt;
    auto& bank = rt.Get<engine::SoundBank>();
    RegisterSounds(bank);
    // Equal sizes catch a sound registered without a row here. The opposite case, a row without a
    // sound, stops at the null check in the loop.
    EXPECT_EQ(bank.Names().size(), std::size(kClips));
    for (const auto& c : kClips) {
        SCOPED_TRACE(std::string(c.name));
        const AudioClip* clip = bank.Clip(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, engine::Synth::kSampleRate);
        EXPECT_EQ(clip->loop, c.loop);
        EXPECT_GE(clip->Seconds(), c.minSeconds);
        EXPECT_LE(clip->Seconds(), c.maxSeconds);
        EXPECT_GT(Peak(*clip), 0.15f);
        // The small allowance covers rounding to whole sample values: 29491 / 32767 is 0.90002,
        // one step over 0.9 and still fine.
        EXPECT_LE(Peak(*clip), 0.9f + 1e-4f) << "loud mixes are scaled down, never clipped";
        // Peak alone would accept a single spike in silence. One sample at 0.9 among 10000 silent
        // ones has an RMS of 0.009 and fails here.
        EXPECT_GT(Rms(*clip), 0.02f);
    }
}

TEST(GameSounds, SynthesisIsTheSameEveryRun) {
    // Two runtimes give two banks, so each renders its own clip. Asking one bank twice could end
    // up comparing a clip with itself.
    engine::Runtime a, b;
    RegisterSounds(a.Get<engine::SoundBank>());
    RegisterSounds(b.Get<engine::SoundBank>());
    for (std::string_view name : {sounds::kExplosion, sounds::kCrumble, sounds::kMusicBattle}) {
        EXPECT_EQ(a.Get<engine::SoundBank>().Clip(name)->samples,
                  b.Get<engine::SoundBank>().Clip(name)->samples)
            << name;
    }
}

// ---------------------------------------------------------------------------------------------- icons

class IconTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(IconTest, PaintsInsideItsBoxAndIsFoundByName) {
    const IconGlyph& glyph = IconGlyphs()[GetParam()];
    // Compares addresses: the lookup must return the table's own entry, not a copy. Two glyphs
    // sharing a name could not both pass.
    EXPECT_EQ(FindIconGlyph(glyph.name), &glyph);
    SpritePainter p(96, 96);
    PaintIcon(p, glyph, {16, 16, 64, 64});
    // More than 409 pixels, a tenth of the 64 by 64 box.
    EXPECT_GT(CountOpaque(p), 64 * 64 / 10) << glyph.name << " is barely visible";
    // Nothing outside the box but a little shadow and outline spill.
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            // The box covers 16 to 79 both ways. Spill may reach 4 pixels to the left, right and
            // top, and 6 below. The ASSERT ends the test at the first stray pixel, so a bad glyph
            // does not log thousands of lines.
            if (x >= 12 && x < 84 && y >= 12 && y < 86) continue;
            ASSERT_EQ(Alpha(p.PixelAt(x, y)), 0u) << glyph.name << " spills at " << x << "," << y;
        }
    }
}

// One test per table index, named after its glyph. GoogleTest accepts only letters, digits and
// underscores in such names and wants them unique, so glyph names have to keep to that.
INSTANTIATE_TEST_SUITE_P(AllGlyphs, IconTest, ::testing::Range<std::size_t>(0, IconGlyphs().size()),
                         [](const auto& info) { return std::string(IconGlyphs()[info.param].name); });

TEST(Icons, NamesAreUniqueFlatGlyphsTakeATintAndUnknownNamesFindNothing) {
    std::set<std::string_view> names;
    for (const IconGlyph& g : IconGlyphs()) EXPECT_TRUE(names.insert(g.name).second) << g.name;
    EXPECT_EQ(names.size(), 18u);

    SpritePainter p(64, 64);
    PaintIcon(p, *FindIconGlyph("pause"), {0, 0, 64, 64}, engine::Color::Rgb(0x00ff00));
    // Pixels read as 0xAARRGGBB, so this is opaque pure green. An exact match works only well
    // inside the bar, away from its smoothed edges.
    EXPECT_EQ(p.PixelAt(20, 32), 0xff00ff00u) << "the left bar, in the tint";
    EXPECT_EQ(FindIconGlyph("no-such-glyph"), nullptr);
}

TEST(Icons, TheCoinIsGoldAndTheDiamondAqua) {
    // Their middles: the coin's lit face leans to gold (red and green well above blue), the
    // diamond's body to aqua (green and blue well above red).
    SpritePainter coin(64, 64), gem(64, 64);
    PaintIcon(coin, *FindIconGlyph("coin"), {0, 0, 64, 64});
    PaintIcon(gem, *FindIconGlyph("diamond"), {0, 0, 64, 64});
    // Shift 16 reads red, 8 green and 0 blue. The checks compare gaps between channels rather than
    // exact colours, so shades can be tuned without breaking them.
    auto channel = [](std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); };
    const std::uint32_t c = coin.PixelAt(24, 40), d = gem.PixelAt(32, 40);
    EXPECT_GT(channel(c, 16), channel(c, 0) + 60);
    EXPECT_GT(channel(c, 8), channel(c, 0) + 40);
    EXPECT_GT(channel(d, 0), channel(d, 16) + 60);
    EXPECT_GT(channel(d, 8), channel(d, 16) + 60);
}

// ---------------------------------------------------------------------------------------------- gears

TEST(GearArt, HasTeethAndAHoleAndTurns) {
    SpritePainter p(128, 128);
    GearShape g;
    g.teeth = 8;
    g.radius = 56;
    g.toothDepth = 0.25f;
    g.holeRadius = 0.15f;
    // Without a shadow, the hole and the gaps between teeth can be tested for an alpha of exactly
    // 0.
    g.shadow = false;
    PaintGear(p, {64, 64}, g);
    EXPECT_EQ(Alpha(p.PixelAt(64, 64)), 0u) << "the axle hole";
    // Tooth 0 points up; between teeth 0 and 1 (22.5 degrees clockwise) the tip circle is empty.
    const float tipR = 52.0f;  // inside the tips, outside the root circle (42)
    EXPECT_EQ(Alpha(p.PixelAt(64, static_cast<int>(64 - tipR))), 255u);
    // Eight teeth stand 45 degrees apart, so half of that is the middle of a gap. At radius 52
    // this lands on pixel (83, 15).
    const float a = 22.5f * 3.14159f / 180.0f;
    EXPECT_EQ(Alpha(p.PixelAt(static_cast<int>(64 + tipR * std::sin(a)),
                              static_cast<int>(64 - tipR * std::cos(a)))),
              0u);
    EXPECT_EQ(Alpha(p.PixelAt(64, 64 + 30)), 255u) << "the web is solid";

    // The first gear has to go, or its top tooth would still cover the pixel tested next.
    p.Clear();
    // Half a tooth pitch puts a gap where tooth 0 was. Turning either way gives the same picture,
    // so this proves that the gear turns, not in which direction.
    g.rotation = 22.5f;
    PaintGear(p, {64, 64}, g);
    EXPECT_EQ(Alpha(p.PixelAt(64, static_cast<int>(64 - tipR))), 0u) << "rotation turns the teeth";
}

}  // namespace
}  // namespace game::art

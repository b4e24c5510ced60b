/*
 * Checks how a sound bank turns registered recipes into clips, and how Synth turns tones into
 * samples. The bank tests take a bank from a Runtime, register one-tone recipes and read the clips
 * back by name, while the synth tests hand their tones straight to Render. Most results are judged
 * by measuring the samples: upward zero crossings stand for pitch and the root mean square for
 * loudness.
 */
#include "engine/audio/sound_bank.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::Synth;
using engine::Tone;
using engine::Wave;

// Loudness as a share of full scale: a square wave at +-16384 gives about 0.5. The sum runs in
// double, and an empty clip gives 0 because the divisor is at least 1.
float Rms(const AudioClip& clip) {
    double sum = 0.0;
    for (auto s : clip.samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / std::max<std::size_t>(1, clip.samples.size())) / 32767.0);
}

// Upward zero crossings in [from, to) seconds: the pitch in hertz for a clean wave.
int Crossings(const AudioClip& clip, float from, float to) {
    const int a = static_cast<int>(from * clip.sampleRate), b = static_cast<int>(to * clip.sampleRate);
    int n = 0;
    // Starts at 1 at the earliest, since each step reads the sample before it, and stops at the
    // end of the clip if the window reaches further.
    for (int i = std::max(1, a); i < b && i < static_cast<int>(clip.samples.size()); ++i) {
        // Zero counts as the upper side, so -3, 0, 5 is one crossing and not two.
        if (clip.samples[i - 1] < 0 && clip.samples[i] >= 0) ++n;
    }
    return n;
}

engine::SoundRecipe Recipe(Wave wave, float hz, float seconds, bool loop = false) {
    Tone t;
    t.wave = wave;
    t.length = seconds;
    t.startHz = t.endHz = hz;
    // A loop gets the length of its tone, so no gap or tail is left at the seam; otherwise 0 is
    // passed, and "hum" still comes out at the 0.5 s of its tone.
    return {{t}, loop ? seconds : 0.0f, loop};
}

TEST(SoundBankTest, RendersARegisteredRecipeOnceOnFirstUse) {
    engine::Runtime rt;
    auto& bank = rt.Get<engine::SoundBank>();
    EXPECT_TRUE(bank.Names().empty()) << "the runtime has no sounds of its own";
    bank.Register("hum", Recipe(Wave::Sine, 440, 0.5f));
    bank.Register("loop", Recipe(Wave::Square, 110, 0.25f, true));
    EXPECT_EQ(bank.RenderCount(), 0) << "registering renders nothing";
    EXPECT_EQ(bank.Names(), (std::vector<std::string>{"hum", "loop"}));

    const AudioClip* hum = bank.Clip("hum");
    ASSERT_NE(hum, nullptr);
    EXPECT_EQ(hum->name, "hum");
    EXPECT_NEAR(hum->Seconds(), 0.5f, 1e-3f);
    EXPECT_NEAR(Crossings(*hum, 0.0f, 0.5f), 220, 2) << "440 Hz for half a second";
    EXPECT_EQ(bank.Clip("hum"), hum);
    EXPECT_EQ(bank.RenderCount(), 1);
    EXPECT_TRUE(bank.Clip("loop")->loop);

    bank.Register("hum", Recipe(Wave::Sine, 220, 1.0f));  // replaced, not doubled
    EXPECT_EQ(bank.Names().size(), 2u);
    // One second instead of half shows that the clip rendered before the replacement is no longer
    // handed out.
    EXPECT_NEAR(bank.Clip("hum")->Seconds(), 1.0f, 1e-3f);
}

TEST(SoundBankTest, UnknownNamesGiveNothingWithOneErrorLine) {
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    engine::Runtime rt;
    auto& bank = rt.Get<engine::SoundBank>();
    EXPECT_EQ(bank.Clip("nothing"), nullptr);
    // Asked twice on purpose: the single error line counted below covers both look-ups.
    EXPECT_EQ(bank.Clip("nothing"), nullptr);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_FALSE(bank.Has("nothing"));
}

// Noise is seeded by the clip's name: the same recipe sounds the same in any bank, registered in any
// order, and two names give two different noises.
TEST(SoundBankTest, NoiseDependsOnTheNameNotOnTheOrder) {
    const engine::SoundRecipe hiss = Recipe(Wave::Noise, 3000, 0.2f);
    engine::Runtime a, b;
    a.Get<engine::SoundBank>().Register("first", Recipe(Wave::Noise, 3000, 0.3f));
    a.Get<engine::SoundBank>().Register("hiss", hiss);
    b.Get<engine::SoundBank>().Register("hiss", hiss);
    b.Get<engine::SoundBank>().Register("first", Recipe(Wave::Noise, 3000, 0.3f));
    // Only b renders "first" ahead of "hiss", so noise drawn from one running sequence would
    // differ between the two banks.
    b.Get<engine::SoundBank>().Clip("first");
    const AudioClip* fromA = a.Get<engine::SoundBank>().Clip("hiss");
    const AudioClip* fromB = b.Get<engine::SoundBank>().Clip("hiss");
    ASSERT_TRUE(fromA && fromB);
    EXPECT_EQ(fromA->samples, fromB->samples);
    EXPECT_NE(engine::SoundBank::Render("other", hiss).samples, fromA->samples);
    EXPECT_GT(Rms(*fromA), 0.05f);
}

// ---------------------------------------------------------------------------------------------- synth

Tone Plain(Wave wave, float seconds, float fromHz, float toHz) {
    Tone t;
    t.wave = wave;
    t.length = seconds;
    t.startHz = fromHz;
    t.endHz = toHz;
    t.volume = 0.8f;
    // Full level from the first sample to the last, so the measurements see the wave and not a
    // fade.
    t.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    return t;
}

TEST(SynthTest, WavesSoundAtTheirPitchAndSweepsSlide) {
    Synth synth;
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
        const Tone tone = Plain(wave, 1.0f, 440, 440);
        const AudioClip clip = synth.Render("a", std::span(&tone, 1));
        EXPECT_NEAR(Crossings(clip, 0.0f, 1.0f), 440, 2) << static_cast<int>(wave);
    }
    const Tone sweep = Plain(Wave::Sine, 1.0f, 200, 800);
    const AudioClip up = synth.Render("up", std::span(&sweep, 1));
    // Exponential: a quarter of the way up in pitch ratio at each quarter of the time.
    EXPECT_NEAR(Crossings(up, 0.0f, 0.1f), 20 * 1.07f, 3);
    // The pitch runs as 200 * 4^t: the first tenth averages about 215 Hz, or 21 crossings, and the
    // last about 747 Hz, or 75.
    EXPECT_NEAR(Crossings(up, 0.9f, 1.0f), 80 * 0.94f, 3);
}

TEST(SynthTest, EnvelopeRisesHoldsAndFallsToSilence) {
    const engine::Envelope env{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(env.Level(0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(env.Level(0.1f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(env.Level(0.5f, 1.0f), 0.5f);
    // The release takes the last 0.2 s, from 0.8 on; at 0.9 it is half done, so the held 0.5 has
    // dropped to 0.25.
    EXPECT_FLOAT_EQ(env.Level(0.9f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(env.Level(1.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(env.Level(-0.1f, 1.0f), 0.0f);
}

TEST(SynthTest, ALoopWrapsItsTailToTheStartAndNoiseIsNotSilent) {
    Synth synth;
    Tone late = Plain(Wave::Square, 0.5f, 100, 100);
    // Sounds from 0.75 to 1.25 s in a clip of 1 s, which leaves a quarter second to wrap or to
    // cut.
    late.start = 0.75f;
    const AudioClip looped = synth.Render("loop", std::span(&late, 1), 1.0f, true);
    const AudioClip cut = synth.Render("cut", std::span(&late, 1), 1.0f, false);
    EXPECT_NE(looped.samples[100], 0) << "the quarter second past the end sounds at the start";
    EXPECT_EQ(cut.samples[100], 0);
    EXPECT_EQ(looped.samples.size(), static_cast<std::size_t>(Synth::kSampleRate));

    const Tone noise = Plain(Wave::Noise, 0.2f, 4000, 4000);
    EXPECT_GT(Rms(synth.Render("noise", std::span(&noise, 1))), 0.2f);
}

}  // namespace

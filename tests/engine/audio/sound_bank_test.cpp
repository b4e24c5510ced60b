#include "engine/audio/sound_bank.h"
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using engine::AudioClip;
using engine::Synth;
using engine::Tone;
using engine::Wave;

float Peak(const AudioClip& clip) {
    int peak = 0;
    for (auto s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32767.0f;
}

float Rms(const AudioClip& clip) {
    double sum = 0.0;
    for (auto s : clip.samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / std::max<std::size_t>(1, clip.samples.size())) / 32767.0);
}

// Upward zero crossings in [from, to) seconds: the pitch in hertz for a clean wave.
int Crossings(const AudioClip& clip, float from, float to) {
    const int a = static_cast<int>(from * clip.sampleRate), b = static_cast<int>(to * clip.sampleRate);
    int n = 0;
    for (int i = std::max(1, a); i < b && i < static_cast<int>(clip.samples.size()); ++i) {
        if (clip.samples[i - 1] < 0 && clip.samples[i] >= 0) ++n;
    }
    return n;
}

struct ClipCase {
    std::string_view name;
    float minSeconds, maxSeconds;
    bool loop;
};

// Taps and ticks must be short to feel immediate; events may ring longer; music loops last a few
// seconds so the repetition is not tiresome.
const ClipCase kClips[] = {
    {engine::sounds::kClick, 0.02f, 0.1f, false},      {engine::sounds::kTick, 0.01f, 0.05f, false},
    {engine::sounds::kTickLight, 0.01f, 0.05f, false}, {engine::sounds::kCoin, 0.1f, 0.5f, false},
    {engine::sounds::kMerge, 0.1f, 0.5f, false},       {engine::sounds::kUpgrade, 0.2f, 0.8f, false},
    {engine::sounds::kHit, 0.05f, 0.3f, false},        {engine::sounds::kShoot, 0.05f, 0.3f, false},
    {engine::sounds::kExplosion, 0.3f, 1.2f, false},   {engine::sounds::kWave, 0.3f, 1.2f, false},
    {engine::sounds::kFreeze, 0.2f, 1.0f, false},      {engine::sounds::kSpeedUp, 0.1f, 0.6f, false},
    {engine::sounds::kDeath, 0.2f, 0.8f, false},       {engine::sounds::kCrumble, 0.5f, 1.5f, false},
    {engine::sounds::kWin, 0.8f, 2.0f, false},         {engine::sounds::kLose, 0.8f, 2.0f, false},
    {engine::sounds::kMusicCalm, 3.0f, 12.0f, true},   {engine::sounds::kMusicBattle, 3.0f, 12.0f, true},
};

TEST(SoundBankTest, EveryClipIsThereAudibleUnclippedAndOfItsLength) {
    const auto clips = engine::SynthesizeSoundBank();
    EXPECT_EQ(clips.size(), std::size(kClips));
    for (const auto& c : kClips) {
        SCOPED_TRACE(std::string(c.name));
        auto it =
            std::find_if(clips.begin(), clips.end(), [&](const AudioClip& a) { return a.name == c.name; });
        ASSERT_NE(it, clips.end());
        EXPECT_EQ(it->channels, 1);
        EXPECT_EQ(it->sampleRate, Synth::kSampleRate);
        EXPECT_EQ(it->loop, c.loop);
        EXPECT_GE(it->Seconds(), c.minSeconds);
        EXPECT_LE(it->Seconds(), c.maxSeconds);
        EXPECT_GT(Peak(*it), 0.15f);
        EXPECT_LE(Peak(*it), 0.9f + 1e-4f) << "loud mixes are scaled down, never clipped";
        EXPECT_GT(Rms(*it), 0.02f);
    }
}

TEST(SoundBankTest, SynthesisIsTheSameEveryRun) {
    const auto a = engine::SynthesizeSoundBank();
    const auto b = engine::SynthesizeSoundBank();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].samples, b[i].samples) << a[i].name;
}

// ---------------------------------------------------------------------------------------------- synth

Tone Plain(Wave wave, float seconds, float fromHz, float toHz) {
    Tone t;
    t.wave = wave;
    t.length = seconds;
    t.startHz = fromHz;
    t.endHz = toHz;
    t.volume = 0.8f;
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
    EXPECT_NEAR(Crossings(up, 0.9f, 1.0f), 80 * 0.94f, 3);
}

TEST(SynthTest, EnvelopeRisesHoldsAndFallsToSilence) {
    const engine::Envelope env{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(env.Level(0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(env.Level(0.1f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(env.Level(0.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(env.Level(0.9f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(env.Level(1.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(env.Level(-0.1f, 1.0f), 0.0f);
}

TEST(SynthTest, ALoopWrapsItsTailToTheStartAndNoiseIsNotSilent) {
    Synth synth;
    Tone late = Plain(Wave::Square, 0.5f, 100, 100);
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

/*
 * Checks what the audio module asks of its backend, mostly by reading the requests a null backend
 * records instead of playing. StartAudio fills the sound bank and starts the module, whose clips
 * are then passed on to the backend. Volume, pause, focus and the current track are kept by the
 * module, so a replaced backend can be brought up to date. The last two tests open a non-headless
 * runtime and steer SDL through environment variables, once to make the device fail and once to
 * capture its output in a file.
 */
#include "engine/audio/audio.h"

#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using engine::Audio;
using engine::AudioRequest;
using engine::NullAudioBackend;
using Kind = engine::AudioRequest::Kind;

// The test's own little sounds: blips and two short looping tracks.
namespace sounds {
// These names are both the keys in the bank and the clip names that come back in recorded
// requests, so the expected values in the tests must spell them the same way.
constexpr std::string_view kClick = "click";
constexpr std::string_view kCoin = "coin";
constexpr std::string_view kHit = "hit";
constexpr std::string_view kExplosion = "explosion";
constexpr std::string_view kMusicCalm = "music_calm";
constexpr std::string_view kMusicBattle = "music_battle";
}  // namespace sounds

engine::SoundRecipe Blip(float hz, float seconds, bool loop = false) {
    engine::Tone t;
    t.wave = engine::Wave::Square;
    t.length = seconds;
    // Equal start and end frequencies keep the pitch steady for the whole blip.
    t.startHz = t.endHz = hz;
    return {{t}, seconds, loop};
}

// Registers the test sounds in the runtime's bank, then starts the audio module.
Audio& StartAudio(engine::Runtime& rt) {
    // The bank and the audio module belong to the runtime, so the returned reference is good only
    // while rt lives.
    auto& bank = rt.Get<engine::SoundBank>();
    bank.Register(std::string(sounds::kClick), Blip(1200, 0.05f));
    bank.Register(std::string(sounds::kCoin), Blip(900, 0.1f));
    bank.Register(std::string(sounds::kHit), Blip(200, 0.1f));
    bank.Register(std::string(sounds::kExplosion), Blip(80, 0.5f));
    bank.Register(std::string(sounds::kMusicCalm), Blip(220, 1.0f, true));
    bank.Register(std::string(sounds::kMusicBattle), Blip(330, 1.0f, true));
    return rt.Get<Audio>();
}

class AudioTest : public ::testing::Test {
protected:
    // The order of these members matters: each initializer uses the one before it. The cast to a
    // reference throws if the backend is of another type, so a test never runs against the wrong
    // one.
    engine::Runtime rt;
    Audio& audio = StartAudio(rt);
    NullAudioBackend& null = dynamic_cast<NullAudioBackend&>(audio.Backend());
};

TEST_F(AudioTest, HeadlessUsesTheNullBackendWithEveryClipOfTheBank) {
    EXPECT_EQ(audio.Backend().Name(), "null");
    EXPECT_EQ(audio.Clips().size(), 6u);
    EXPECT_EQ(null.Clips().size(), audio.Clips().size());
    EXPECT_TRUE(audio.HasClip(sounds::kMusicBattle));

    // A sound registered while the module runs reaches it, and its backend, at once.
    rt.Get<engine::SoundBank>().Register("late", Blip(500, 0.05f));
    EXPECT_TRUE(audio.HasClip("late"));
    // Added last, so it must be the last clip the backend received.
    EXPECT_EQ(null.Clips().back(), "late");
}

TEST_F(AudioTest, OneShotsAndMusicAreAskedOfTheBackendWithTheirVolumes) {
    audio.SetSfxVolume(0.5f);
    audio.PlayOneShot(sounds::kCoin, 0.5f);
    // The request of 3.0 is limited to 1 and then multiplied by the effects volume of 0.5, giving
    // 0.5; the coin above gives 0.5 * 0.5 = 0.25.
    audio.PlayOneShot(sounds::kHit, 3.0f);  // clamped
    audio.PlayMusic(sounds::kMusicCalm);
    audio.SetMusicVolume(0.3f);
    audio.SetMusicVolume(0.3f);  // no change, nothing asked
    // Starts at the 0.3 set above, since the music volume outlasts a change of track. The effects
    // volume has no part in it.
    audio.PlayMusic(sounds::kMusicBattle, false);
    audio.StopMusic();
    // Nothing is playing any more, so this second stop must add no request.
    audio.StopMusic();
    const std::vector<AudioRequest> expected{
        {Kind::OneShot, "coin", 0.25f, false},      {Kind::OneShot, "hit", 0.5f, false},
        {Kind::Music, "music_calm", 1.0f, true},    {Kind::MusicVolume, "", 0.3f, false},
        {Kind::Music, "music_battle", 0.3f, false}, {Kind::StopMusic, "", 0.0f, false},
    };
    // Comparing the whole list also proves that the repeated volume and the repeated stop sent
    // nothing.
    EXPECT_EQ(null.Requests(), expected);
    EXPECT_EQ(null.OneShotCount("coin"), 1);
    EXPECT_TRUE(audio.CurrentMusic().empty());
}

TEST_F(AudioTest, PauseSilencesNewSoundsAndHoldsTogetherWithFocus) {
    audio.PlayMusic(sounds::kMusicCalm);
    audio.SetPaused(true);
    EXPECT_TRUE(null.Paused());
    audio.PlayOneShot(sounds::kClick);
    EXPECT_EQ(null.OneShotCount(), 0) << "a paused game makes no new sounds";

    // The game is now silent for two reasons, its own pause and the lost focus. Sound returns only
    // when both are gone, whichever ends first.
    rt.NotifyFocus(false);
    audio.SetPaused(false);
    EXPECT_TRUE(null.Paused()) << "still silent without focus";
    rt.NotifyFocus(true);
    EXPECT_FALSE(null.Paused());
    audio.PlayOneShot(sounds::kClick);
    // A count of one shows that the click made during the pause was dropped, not saved for later.
    EXPECT_EQ(null.OneShotCount(), 1);

    int pauses = 0, resumes = 0;
    for (const auto& r : null.Requests()) {
        pauses += r.kind == Kind::Pause;
        resumes += r.kind == Kind::Resume;
    }
    // The backend hears only of real changes between silent and audible, so two overlapping
    // reasons still make one pause and one resume.
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(null.Music(), "music_calm") << "the track is held, not stopped";
}

TEST_F(AudioTest, UnknownClipsWarnAndPlayNothing) {
    engine::LogCapture log;
    audio.PlayOneShot("no_such_sound");
    audio.PlayMusic("no_such_track");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Audio: no clip named no_such_sound"));
    // The module turns unknown names away itself; the backend is not asked at all.
    EXPECT_TRUE(null.Requests().empty());
}

TEST_F(AudioTest, AddedClipsReachTheBackendAndANewBackendGetsEverythingAndTheTrack) {
    engine::AudioClip beep;
    beep.name = "beep";
    beep.samples.assign(100, 1000);
    audio.AddClip(beep);
    // Changing the test's own clip and adding it again under the same name must replace the
    // samples, so the lookup finds 200 of them and not 100.
    beep.samples.assign(200, 1000);
    audio.AddClip(beep);  // replaced, not doubled
    EXPECT_EQ(audio.FindClip("beep")->samples.size(), 200u);
    EXPECT_EQ(null.Clips().back(), "beep");

    audio.PlayMusic(sounds::kMusicBattle);
    audio.SetPaused(true);
    auto fresh = std::make_unique<NullAudioBackend>();
    NullAudioBackend* next = fresh.get();
    // The fixture's null refers to the backend being replaced, so from here on only next is read.
    audio.SetBackend(std::move(fresh));
    EXPECT_EQ(next->Clips().size(), audio.Clips().size());
    // The pause and the track were set before this backend existed; the module has to hand both
    // over along with the clips.
    EXPECT_TRUE(next->Paused());
    EXPECT_EQ(next->Music(), "music_battle");
}

TEST(NullAudioBackendTest, KeepsOnlyRecentRequestsInLongRuns) {
    NullAudioBackend backend;
    for (std::size_t i = 0; i < NullAudioBackend::kMaxRecorded + 10; ++i) backend.PlayOneShot("tick", 1.0f);
    EXPECT_LE(backend.Requests().size(), NullAudioBackend::kMaxRecorded);
    // The bounds leave room for old requests to be dropped in blocks, as long as more than half of
    // the limit is kept.
    EXPECT_GT(backend.Requests().size(), NullAudioBackend::kMaxRecorded / 2);
}

// ---------------------------------------------------------------------------------------------- SDL

// Sets an environment variable for one test.
class ScopedEnv {
public:
    // Declare it before the runtime it is meant for: the value must be in place when the audio
    // device is opened, and it is removed only after the runtime is gone. The name is kept as a
    // pointer, so it has to outlive the object, as a literal does.
    ScopedEnv(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
    ~ScopedEnv() { unsetenv(name_); }

private:
    const char* name_;
};

TEST(AudioWindowTest, AWindowWithoutASoundDeviceFallsBackToSilence) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    engine::LogCapture log;
    engine::RuntimeConfig config;
    config.headless = false;
    engine::Runtime rt(config);
    Audio& audio = StartAudio(rt);
    EXPECT_EQ(audio.Backend().Name(), "null");
    // Falling back is reported exactly once, and the capture starts before the runtime so that no
    // warning is missed.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    audio.PlayOneShot(sounds::kClick);  // still works, silently
}

// The disk driver writes what the device plays to a file, as fast as it can: the clips must reach it
// converted to the device's format, and audible.
TEST(AudioWindowTest, SdlMixerPlaysClipsOnTheDevice) {
    // The process id keeps test runs going on at the same time from writing to one file.
    const auto file =
        std::filesystem::temp_directory_path() / ("cogstorm_audio_" + std::to_string(getpid()) + ".raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    // Gives 0 while the driver has not yet created the file, where file_size would throw.
    auto size = [&] { return std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0; };
    std::uintmax_t playedFrom = 0;
    {
        engine::RuntimeConfig config;
        config.headless = false;
        engine::Runtime rt(config);
        Audio& audio = StartAudio(rt);
        ASSERT_EQ(audio.Backend().Name(), "sdl2_mixer");
        playedFrom = size();  // silence until now
        // The track loops, so there is sound for as long as the wait lasts; the explosion alone
        // ends after half a second.
        audio.PlayMusic(sounds::kMusicBattle);
        audio.PlayOneShot(sounds::kExplosion);
        // Bounded wait for the device thread to write a stretch of sound (not a timing check).
        for (int i = 0; i < 300 && size() < playedFrom + 400000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Read only after the block has ended the runtime, which closes the device and lets the file
    // be completed.
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    // Comes after the removal, so a failure here leaves no file behind. It also keeps the loop
    // below in range, which reads up to 16384 + 100000 = 116384 bytes past playedFrom.
    ASSERT_GE(bytes.size(), playedFrom + 200000);
    // Past the stdio buffer that may not have reached the file when the size was read.
    const std::size_t from = static_cast<std::size_t>(playedFrom) + 16384;
    std::size_t nonZero = 0;
    for (std::size_t i = from; i < from + 100000; ++i) nonZero += bytes[i] != 0;
    // Silence would be nearly all zero bytes, so more than half being non-zero means the clips
    // were really heard.
    EXPECT_GT(nonZero, 50000u);
}

}  // namespace

// NullAudioBackend: plays nothing and records what it was asked, for headless runs and for tests.
#pragma once

#include "engine/audio/audio_backend.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct AudioRequest {
    enum class Kind { OneShot, Music, StopMusic, MusicVolume, Pause, Resume };
    Kind kind;
    std::string clip;  // OneShot and Music
    float volume = 0.0f;
    bool loop = false;
    bool operator==(const AudioRequest&) const = default;
};

class NullAudioBackend : public IAudioBackend {
public:
    // Long headless runs keep only the most recent requests.
    static constexpr std::size_t kMaxRecorded = 4096;

    std::string_view Name() const override { return "null"; }
    void AddClip(const AudioClip& clip) override;
    void PlayOneShot(std::string_view clip, float volume) override;
    void PlayMusic(std::string_view clip, bool loop, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void SetPaused(bool paused) override;

    const std::vector<AudioRequest>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    // One-shots asked for, optionally of one clip only.
    int OneShotCount(std::string_view clip = {}) const;
    const std::vector<std::string>& Clips() const { return clips_; }  // names handed over
    bool Paused() const { return paused_; }
    const std::string& Music() const { return music_; }  // empty when stopped
    float MusicVolume() const { return musicVolume_; }

private:
    void Record(AudioRequest request);

    std::vector<AudioRequest> requests_;
    std::vector<std::string> clips_;
    bool paused_ = false;
    std::string music_;
    float musicVolume_ = 1.0f;
};

}  // namespace engine

// SdlAudioBackend: plays clips through SDL2_mixer on the default sound device. One channel is kept
// for the music track; one-shots share the others, and a one-shot finding them all busy is dropped.
#pragma once

#include "engine/audio/audio_backend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public IAudioBackend {
public:
    static constexpr int kChannels = 16;  // music included

    // Opens the device; null (with the reason in `error`) when there is none to open.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;

    std::string_view Name() const override { return "sdl2_mixer"; }
    void AddClip(const AudioClip& clip) override;
    void PlayOneShot(std::string_view clip, float volume) override;
    void PlayMusic(std::string_view clip, bool loop, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void SetPaused(bool paused) override;

private:
    SdlAudioBackend(int frequency, std::uint16_t format, int channels);

    struct Chunk {
        std::vector<std::uint8_t> data;  // in the device's format; the mixer reads it in place
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* Find(std::string_view clip) const;

    int frequency_;
    std::uint16_t format_;
    int channels_;
    bool paused_ = false;
    std::map<std::string, Chunk, std::less<>> chunks_;
};

}  // namespace engine

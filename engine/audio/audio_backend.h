// IAudioBackend: what the Audio module asks of a sound device. Clips are named and handed over once;
// volumes are 0..1. No SDL type appears here or in the Audio module.
#pragma once

#include "engine/audio/audio_clip.h"

#include <string_view>

namespace engine {

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    virtual std::string_view Name() const = 0;
    // The backend keeps what it needs (a converted copy); a clip of the same name is replaced.
    virtual void AddClip(const AudioClip& clip) = 0;
    virtual void PlayOneShot(std::string_view clip, float volume) = 0;
    // One music track at a time; a new one replaces the old.
    virtual void PlayMusic(std::string_view clip, bool loop, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // Holds everything that sounds, music included, where it is.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine

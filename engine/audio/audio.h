// Audio: the sound module. Takes the sound bank's clips, plays one-shots and one music track,
// keeps the effect and music volumes, and pauses everything while the game asks (the sound setting)
// or the window has lost focus. Headless runs and windows without a sound device use the null backend.
#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/runtime.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Audio : public Module {
public:
    explicit Audio(Runtime& runtime);
    ~Audio() override;

    // Replaces the backend (tests inject a recording one); it receives every clip at once.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    IAudioBackend& Backend() const { return *backend_; }

    // --- Clips
    void AddClip(AudioClip clip);  // replaces a clip of the same name
    const AudioClip* FindClip(std::string_view name) const;
    bool HasClip(std::string_view name) const { return FindClip(name) != nullptr; }
    const std::vector<AudioClip>& Clips() const { return clips_; }

    // --- Playback. An unknown clip logs a warning and plays nothing.
    // `volume` 0..1 is scaled by the effects volume. Nothing starts while paused.
    void PlayOneShot(std::string_view name, float volume = 1.0f);
    void PlayMusic(std::string_view name, bool loop = true);
    void StopMusic();
    const std::string& CurrentMusic() const { return music_; }  // empty when none

    // --- Volumes, 0..1. The music volume is the track's own level, which callers may tween.
    void SetSfxVolume(float volume);
    float SfxVolume() const { return sfxVolume_; }
    void SetMusicVolume(float volume);
    float MusicVolume() const { return musicVolume_; }

    // --- Pause: the game's own (sound off), held together with the loss of window focus.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    bool IsSilent() const { return paused_ || !focused_; }

    void OnFocusChanged(bool focused) override;

private:
    void ApplyPause();

    std::unique_ptr<IAudioBackend> backend_;
    std::vector<AudioClip> clips_;
    std::string music_;
    float sfxVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool paused_ = false;
    bool focused_ = true;
    bool backendPaused_ = false;
};

}  // namespace engine

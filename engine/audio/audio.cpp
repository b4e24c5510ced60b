/*
 * Sits between the game and a replaceable backend, holding the state needed to bring a new backend
 * up to date: the clips, the current track, the volumes and the pause flags. The constructor
 * gathers clips, then installs a backend through SetBackend, and later calls check names and clamp
 * volumes before forwarding. The game's pause and the window focus meet in ApplyPause, which tells
 * the backend only about changes.
 */
#include "engine/audio/audio.h"

#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

Audio::Audio(Runtime& runtime) {
    // The sounds registered so far; later ones arrive through the bank as they are registered.
    if (SoundBank* bank = runtime.Find<SoundBank>()) {
        for (const std::string& name : bank->Names()) {
            if (const AudioClip* clip = bank->Clip(name)) clips_.push_back(*clip);
        }
    }
    std::unique_ptr<IAudioBackend> backend;
    if (!runtime.Config().headless) {
        std::string error;
        backend = SdlAudioBackend::Open(error);
        if (!backend) Log::Warning("Audio: no sound device ({}); the game plays silently", error);
    }
    // A backend is installed in every case, so the other methods use backend_ without a null
    // check.
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    SetBackend(std::move(backend));
}

Audio::~Audio() = default;

// A null argument leaves the current backend in place. Otherwise the order matters: clips go in
// before the track that needs them, and the pause state is applied before the music starts.
void Audio::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    if (!backend) return;
    if (backend_) backend_->StopMusic();
    backend_ = std::move(backend);
    for (const AudioClip& clip : clips_) backend_->AddClip(clip);
    // The new backend is taken to be unpaused, so ApplyPause calls it only when the module is
    // silent now.
    backendPaused_ = false;
    ApplyPause();
    if (!music_.empty()) {
        const AudioClip* clip = FindClip(music_);
        backend_->PlayMusic(music_, clip && clip->loop, musicVolume_);
    }
}

// ---------------------------------------------------------------------------------------------- clips

void Audio::AddClip(AudioClip clip) {
    // Must come before the moves below, which empty the clip.
    backend_->AddClip(clip);
    for (AudioClip& c : clips_) {
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    }
    clips_.push_back(std::move(clip));
}

// The pointer refers into clips_, so adding a clip can invalidate it.
const AudioClip* Audio::FindClip(std::string_view name) const {
    for (const AudioClip& c : clips_) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------- playback

void Audio::PlayOneShot(std::string_view name, float volume) {
    if (!HasClip(name)) {
        Log::Warning("Audio: no clip named {}", name);
        return;
    }
    if (IsSilent()) return;  // a paused game makes no new sounds either
    // A volume of 0.5 with effects at 0.4 plays at 0.2. The product is fixed here; changing the
    // effects volume later does not reach sounds already started.
    backend_->PlayOneShot(name, Clamp01(volume) * sfxVolume_);
}

void Audio::PlayMusic(std::string_view name, bool loop) {
    if (!HasClip(name)) {
        Log::Warning("Audio: no clip named {}", name);
        return;
    }
    // Remembered so that SetBackend can restart the track. A track that runs out by itself stays
    // the current one until StopMusic. Unlike one-shots, music is forwarded even while silent.
    music_ = std::string(name);
    backend_->PlayMusic(name, loop, musicVolume_);
}

void Audio::StopMusic() {
    if (music_.empty()) return;
    music_.clear();
    backend_->StopMusic();
}

void Audio::SetSfxVolume(float volume) {
    sfxVolume_ = Clamp01(volume);
}

void Audio::SetMusicVolume(float volume) {
    volume = Clamp01(volume);
    if (volume == musicVolume_) return;
    musicVolume_ = volume;
    backend_->SetMusicVolume(volume);
}

// ---------------------------------------------------------------------------------------------- pause

void Audio::SetPaused(bool paused) {
    paused_ = paused;
    ApplyPause();
}

void Audio::OnFocusChanged(bool focused) {
    focused_ = focused;
    ApplyPause();
}

// Either cause alone keeps the sound held: if focus returns while the game is paused, silent stays
// true and no call is made.
void Audio::ApplyPause() {
    const bool silent = IsSilent();
    if (silent == backendPaused_) return;
    backendPaused_ = silent;
    backend_->SetPaused(silent);
}

}  // namespace engine

/*
 * Stands in for a device by appending each playback, volume and pause call to a bounded list,
 * while separate fields mirror the latest music and pause state. AddClip stays out of that list
 * and keeps just the distinct names.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>

namespace engine {

void NullAudioBackend::Record(AudioRequest request) {
    if (requests_.size() >= kMaxRecorded) {
        // Dropping half at once avoids shifting the list on every call: at 4096 entries the oldest
        // 2048 go, and the new one makes 2049.
        requests_.erase(requests_.begin(), requests_.begin() + static_cast<std::ptrdiff_t>(kMaxRecorded / 2));
    }
    requests_.push_back(std::move(request));
}

void NullAudioBackend::AddClip(const AudioClip& clip) {
    if (std::find(clips_.begin(), clips_.end(), clip.name) == clips_.end()) clips_.push_back(clip.name);
}

void NullAudioBackend::PlayOneShot(std::string_view clip, float volume) {
    Record({AudioRequest::Kind::OneShot, std::string(clip), volume, false});
}

void NullAudioBackend::PlayMusic(std::string_view clip, bool loop, float volume) {
    music_ = std::string(clip);
    musicVolume_ = volume;
    Record({AudioRequest::Kind::Music, music_, volume, loop});
}

void NullAudioBackend::StopMusic() {
    music_.clear();
    Record({AudioRequest::Kind::StopMusic, {}, 0.0f, false});
}

void NullAudioBackend::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    Record({AudioRequest::Kind::MusicVolume, {}, volume, false});
}

void NullAudioBackend::SetPaused(bool paused) {
    paused_ = paused;
    Record({paused ? AudioRequest::Kind::Pause : AudioRequest::Kind::Resume, {}, 0.0f, false});
}

// An empty name counts the one-shots of all clips. Requests already trimmed or cleared are not
// counted.
int NullAudioBackend::OneShotCount(std::string_view clip) const {
    int n = 0;
    for (const auto& r : requests_) {
        if (r.kind == AudioRequest::Kind::OneShot && (clip.empty() || r.clip == clip)) ++n;
    }
    return n;
}

}  // namespace engine

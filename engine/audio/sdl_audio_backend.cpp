/*
 * Plays both effects and music as SDL_mixer chunks on mixer channels, with one channel set apart
 * for music. Open starts the audio subsystem and the mixer, and the destructor undoes both.
 * AddClip converts samples to the device format up front, so playing is a lookup by name and a
 * channel start. paused_ is kept because a channel started during a pause must be held
 * individually.
 */
#include "engine/audio/sdl_audio_backend.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// Has to be 0, since Mix_ReserveChannels sets channels aside from the lowest number up.
constexpr int kMusicChannel = 0;
constexpr int kDeviceFrequency = 44100;
constexpr int kDeviceBufferFrames = 1024;  // about 23 ms: short enough for taps to feel immediate

// Truncates to the mixer's integer scale, whose maximum is 128: 0.5 becomes 64.
int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}
}  // namespace

// Returns null with the reason in error; a mixer failure also releases the subsystem started just
// before.
std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kDeviceFrequency, AUDIO_S16SYS, 2, kDeviceBufferFrames) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The opened device may differ from the request, so its real format is read back for AddClip
    // to convert to.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0: music
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(frequency, format, channels));
}

SdlAudioBackend::SdlAudioBackend(int frequency, std::uint16_t format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Playback has to end before the chunks and their sample buffers are freed, and the chunks
    // before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::AddClip(const AudioClip& clip) {
    if (clip.samples.empty() || clip.channels < 1) return;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, format_,
                          static_cast<Uint8>(channels_), frequency_) < 0) {
        Log::Warning("Audio: cannot convert clip {} for the device: {}", clip.name, SDL_GetError());
        return;
    }
    const int bytes = static_cast<int>(clip.samples.size() * sizeof(std::int16_t));
    Chunk c;
    // SDL converts in place and may need len_mult times the source size on the way.
    c.data.resize(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c.data.data(), clip.samples.data(), static_cast<std::size_t>(bytes));
    cvt.buf = c.data.data();
    cvt.len = bytes;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning("Audio: cannot convert clip {} for the device: {}", clip.name, SDL_GetError());
        return;
    }
    // Trims the work space to the result: 1000 mono samples are 2000 bytes, and 4000 on a 16-bit
    // stereo device at the same rate.
    c.data.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : bytes));
    // The chunk points into c.data without copying, so the buffer must outlive it and is moved,
    // not copied, below. Failures up to here leave an earlier clip of the same name usable.
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
    if (!c.chunk) {
        Log::Warning("Audio: cannot load clip {}: {}", clip.name, Mix_GetError());
        return;
    }
    auto it = chunks_.find(clip.name);
    if (it != chunks_.end()) {
        // Stop whatever still reads the old samples before they go.
        for (int ch = 0; ch < kChannels; ++ch) {
            if (Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
        }
        Mix_FreeChunk(it->second.chunk);
        it->second = std::move(c);
    } else {
        chunks_.emplace(clip.name, std::move(c));
    }
}

Mix_Chunk* SdlAudioBackend::Find(std::string_view clip) const {
    auto it = chunks_.find(clip);
    return it == chunks_.end() ? nullptr : it->second.chunk;
}

void SdlAudioBackend::PlayOneShot(std::string_view clip, float volume) {
    Mix_Chunk* chunk = Find(clip);
    if (!chunk) return;
    // -1 picks a free channel outside the reserved one, so effects cannot take the music's place.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return;  // every channel busy: this one is not missed among the others
    // A channel keeps the volume of its previous sound, so it is set for each new one.
    Mix_Volume(channel, MixVolume(volume));
    if (paused_) Mix_Pause(channel);
}

void SdlAudioBackend::PlayMusic(std::string_view clip, bool loop, float volume) {
    // Halting comes first, so an unknown clip still ends the old track.
    Mix_HaltChannel(kMusicChannel);
    Mix_Chunk* chunk = Find(clip);
    if (!chunk) return;
    Mix_Volume(kMusicChannel, MixVolume(volume));
    // -1 repeats without end, 0 plays once.
    if (Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0) < 0) return;
    if (paused_) Mix_Pause(kMusicChannel);
}

void SdlAudioBackend::StopMusic() {
    Mix_HaltChannel(kMusicChannel);
}

void SdlAudioBackend::SetMusicVolume(float volume) {
    Mix_Volume(kMusicChannel, MixVolume(volume));
}

// Mix_Pause(-1) holds only what is sounding now; the stored flag covers channels started later.
void SdlAudioBackend::SetPaused(bool paused) {
    paused_ = paused;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace engine

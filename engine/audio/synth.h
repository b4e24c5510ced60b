// Synth: renders the game's sounds from tones (sine, square, triangle, saw or noise, each with an
// envelope and a pitch sweep) into 16-bit clips, so that no sound files need shipping.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/random.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release in seconds; sustain is a level 0..1 held between decay and release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
    // Level at `t` seconds into a tone of `length` seconds (the release is inside the length).
    float Level(float t, float length) const;
};

struct Tone {
    Wave wave = Wave::Sine;
    float start = 0.0f;      // seconds into the clip
    float length = 0.1f;     // seconds, release included
    float startHz = 440.0f;  // the pitch slides exponentially from start to end
    float endHz = 440.0f;
    float volume = 0.5f;
    Envelope envelope;
    float duty = 0.5f;       // square waves: the high part of a cycle
    float lowpassHz = 0.0f;  // 0: unfiltered; softens noise into rumble
    float vibratoHz = 0.0f;  // pitch wobble rate and depth (fraction of the pitch)
    float vibratoDepth = 0.0f;
};

class Synth {
public:
    static constexpr int kSampleRate = 44100;

    explicit Synth(std::uint64_t noiseSeed = 1) : noise_(noiseSeed) {}

    // Mixes the tones into a mono clip. `seconds` 0 makes it as long as its tones; a looping clip
    // wraps tones that run past its end around to its start, so the seam is not heard.
    AudioClip Render(std::string name, std::span<const Tone> tones, float seconds = 0.0f, bool loop = false);

    static float MidiToHz(int note);

private:
    void Mix(std::vector<float>& out, const Tone& tone, bool wrap);

    Random noise_;
};

}  // namespace engine

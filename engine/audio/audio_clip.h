// AudioClip: a sound held in memory as 16-bit PCM, mono or interleaved stereo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    bool loop = false;  // made to repeat seamlessly (music)
    std::vector<std::int16_t> samples;

    int FrameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float Seconds() const { return sampleRate > 0 ? static_cast<float>(FrameCount()) / sampleRate : 0.0f; }
};

}  // namespace engine

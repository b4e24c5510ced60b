// SoundBank: the runtime's synthesised sounds. Recipes (tones, a length, a loop flag) are registered by
// name and rendered into clips once, on first use; the audio module plays what the bank holds, whether
// it starts before or after the registrations.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"
#include "engine/core/runtime.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SoundRecipe {
    std::vector<Tone> tones;
    float seconds = 0.0f;  // 0: as long as its tones
    bool loop = false;     // a looping clip wraps the tones that run past its end to its start
};

class SoundBank : public Module {
public:
    explicit SoundBank(Runtime& runtime) : runtime_(runtime) {}

    // A later registration of the same name replaces the recipe and its clip.
    void Register(std::string name, SoundRecipe recipe);
    bool Has(std::string_view name) const { return recipes_.find(name) != recipes_.end(); }
    // In registration order.
    const std::vector<std::string>& Names() const { return names_; }

    // Rendered on first ask, then kept. Null, with one error line, for a name nobody registered.
    const AudioClip* Clip(std::string_view name);
    int RenderCount() const { return renderCount_; }

    // Renders a recipe. Its noise comes from the name, so a clip sounds the same whatever else is
    // registered and in whatever order.
    static AudioClip Render(const std::string& name, const SoundRecipe& recipe);

private:
    struct Entry {
        SoundRecipe recipe;
        AudioClip clip;
        bool rendered = false;
    };

    Runtime& runtime_;
    std::map<std::string, Entry, std::less<>> recipes_;
    std::vector<std::string> names_;
    std::map<std::string, bool, std::less<>> reportedMissing_;
    int renderCount_ = 0;
};

}  // namespace engine

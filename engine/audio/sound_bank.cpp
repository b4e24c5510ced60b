/*
 * Turns named recipes into audio clips and keeps recipe, clip and rendered flag together in one
 * map entry per name. Registering resets the entry and renders it at once if an Audio module is
 * found; otherwise the work waits for the first Clip call.
 */
#include "engine/audio/sound_bank.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

namespace {

// FNV-1a: a stable seed from the clip's name.
std::uint64_t NameSeed(std::string_view name) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    // A zero hash becomes 1, so Synth is never seeded with zero.
    return h == 0 ? 1 : h;
}

}  // namespace

AudioClip SoundBank::Render(const std::string& name, const SoundRecipe& recipe) {
    Synth synth(NameSeed(name));
    return synth.Render(name, recipe.tones, recipe.seconds, recipe.loop);
}

void SoundBank::Register(std::string name, SoundRecipe recipe) {
    auto it = recipes_.find(name);
    if (it == recipes_.end()) {
        names_.push_back(name);
        it = recipes_.emplace(name, Entry{}).first;
    }
    // The entry is overwritten in place, so a pointer Clip returned earlier still points at this
    // entry's clip, whose contents change. The false flag makes the next Clip call render again.
    it->second = Entry{std::move(recipe), {}, false};
    // A player that is already running gets the new sound at once.
    if (Audio* audio = runtime_.Find<Audio>()) {
        if (const AudioClip* clip = Clip(name)) audio->AddClip(*clip);
    }
}

const AudioClip* SoundBank::Clip(std::string_view name) {
    auto it = recipes_.find(name);
    if (it == recipes_.end()) {
        if (reportedMissing_.find(name) == reportedMissing_.end()) {
            reportedMissing_.emplace(std::string(name), true);
            Log::Error("SoundBank: no recipe for the sound '{}'", name);
        }
        return nullptr;
    }
    Entry& e = it->second;
    if (!e.rendered) {
        e.clip = Render(it->first, e.recipe);
        e.rendered = true;
        ++renderCount_;
    }
    return &e.clip;
}

}  // namespace engine

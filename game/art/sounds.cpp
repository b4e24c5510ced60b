/*
 * Builds the game's sound effects and two music tracks as lists of tones and registers them by
 * name in a sound bank. Small builders fill one Tone, a function per sound arranges such tones on
 * a timeline that starts at 0 seconds, and Tones packs them into the vector a recipe holds.
 * RegisterSounds is the way in from outside: it builds the recipes afresh on a call and hands them
 * over, so no state is kept here between calls.
 */
#include "game/art/sounds.h"

#include <iterator>
#include <string>
#include <vector>

namespace game::art {

using engine::Envelope;
using engine::SoundRecipe;
using engine::Synth;
using engine::Tone;
using engine::Wave;

namespace {

// Envelopes that recur: a plucked blip, a struck drum, a held note.
constexpr Envelope kPluck{0.002f, 0.04f, 0.5f, 0.04f};
constexpr Envelope kStrike{0.001f, 0.08f, 0.0f, 0.02f};
constexpr Envelope kHeld{0.01f, 0.1f, 0.8f, 0.15f};

// Takes C arrays and vectors alike, since std::begin and std::end work on both. The tones are
// copied, so a tone has to be finished before it goes into the array.
template <class T>
std::vector<Tone> Tones(const T& tones) {
    return std::vector<Tone>(std::begin(tones), std::end(tones));
}

// A steady pitch: startHz and endHz get the same value, so nothing glides. midi counts semitones,
// 12 to the octave, with 60 as C4. Fields not set here, such as duty and lowpassHz, keep Tone's
// defaults until the caller changes them.
Tone Note(Wave wave, float start, float length, int midi, float volume, Envelope env = kPluck) {
    const float hz = Synth::MidiToHz(midi);
    Tone t;
    t.wave = wave;
    t.start = start;
    t.length = length;
    t.startHz = t.endHz = hz;
    t.volume = volume;
    t.envelope = env;
    return t;
}

// Like Note, but with the pitch in hertz and free to glide from fromHz to toHz. The envelope has
// no default, so a caller must choose one.
Tone Sweep(Wave wave, float start, float length, float fromHz, float toHz, float volume, Envelope env) {
    Tone t;
    t.wave = wave;
    t.start = start;
    t.length = length;
    t.startHz = fromHz;
    t.endHz = toHz;
    t.volume = volume;
    t.envelope = env;
    return t;
}

Tone NoiseBurst(float start, float length, float fromHz, float toHz, float volume, float lowpassHz,
                Envelope env) {
    Tone t = Sweep(Wave::Noise, start, length, fromHz, toHz, volume, env);
    t.lowpassHz = lowpassHz;
    return t;
}

// ---------------------------------------------------------------------------------------------- effects

SoundRecipe Click() {
    const Tone tones[] = {Sweep(Wave::Square, 0, 0.05f, 1400, 900, 0.35f, kStrike)};
    return {Tones(tones)};
}

SoundRecipe Coin() {
    Tone a = Note(Wave::Square, 0.0f, 0.07f, 83, 0.3f);                                 // B5
    // Starts at 0.06 while the first note runs to 0.07, so the two overlap by 0.01 seconds and
    // leave no gap.
    Tone b = Note(Wave::Square, 0.06f, 0.22f, 88, 0.3f, {0.002f, 0.05f, 0.6f, 0.12f});  // E6
    // Set before the array below copies a and b; a later change would not reach the recipe.
    a.duty = b.duty = 0.25f;
    const Tone tones[] = {a, b};
    return {Tones(tones)};
}

SoundRecipe Merge() {
    // The triangle runs a fifth above the sine (450/300 and 1350/900 are both 1.5) and enters 0.03
    // seconds later, so it also ends later, at 0.23 against 0.2.
    const Tone tones[] = {
        Sweep(Wave::Sine, 0, 0.2f, 300, 900, 0.5f, {0.005f, 0.05f, 0.8f, 0.08f}),
        Sweep(Wave::Triangle, 0.03f, 0.2f, 450, 1350, 0.25f, {0.005f, 0.05f, 0.7f, 0.1f}),
    };
    return {Tones(tones)};
}

SoundRecipe Upgrade() {
    const int notes[] = {72, 76, 79, 84};  // C E G C
    std::vector<Tone> tones;
    // Starts fall at 0, 0.07, 0.14 and 0.21. The first three notes last 0.09 and so run 0.02 into
    // the next, while the last rings until 0.46.
    for (int i = 0; i < 4; ++i) {
        tones.push_back(
            Note(Wave::Triangle, 0.07f * static_cast<float>(i), i == 3 ? 0.25f : 0.09f, notes[i], 0.45f));
    }
    return {Tones(tones)};
}

SoundRecipe Win() {
    std::vector<Tone> tones;
    const int notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        tones.push_back(Note(Wave::Square, 0.12f * static_cast<float>(i), 0.12f, notes[i], 0.25f));
    }
    tones.push_back(Note(Wave::Square, 0.36f, 0.8f, 84, 0.25f, kHeld));
    tones.push_back(Note(Wave::Triangle, 0.36f, 0.8f, 76, 0.3f, kHeld));
    tones.push_back(Note(Wave::Triangle, 0.36f, 0.8f, 60, 0.35f, kHeld));
    return {Tones(tones)};
}

SoundRecipe Lose() {
    std::vector<Tone> tones;
    const int notes[] = {67, 66, 65};  // G F# F, then a long E
    for (int i = 0; i < 3; ++i) {
        tones.push_back(Note(Wave::Saw, 0.22f * static_cast<float>(i), 0.22f, notes[i], 0.25f, kHeld));
    }
    // Follows the third note without a gap, as 0.44 + 0.22 = 0.66. Kept in a variable because Note
    // has no vibrato parameters.
    Tone last = Note(Wave::Saw, 0.66f, 0.7f, 64, 0.25f, kHeld);
    last.vibratoHz = 6.0f;
    last.vibratoDepth = 0.01f;
    tones.push_back(last);
    // Runs after the last push so that the long note is filtered too.
    for (Tone& t : tones) t.lowpassHz = 1800.0f;
    return {Tones(tones)};
}

SoundRecipe Hit() {
    const Tone tones[] = {
        NoiseBurst(0, 0.08f, 6000, 2000, 0.4f, 0, kStrike),
        Sweep(Wave::Sine, 0, 0.1f, 220, 80, 0.6f, kStrike),
    };
    return {Tones(tones)};
}

SoundRecipe Shoot() {
    Tone pew = Sweep(Wave::Square, 0, 0.14f, 1100, 220, 0.3f, {0.001f, 0.03f, 0.6f, 0.05f});
    pew.duty = 0.3f;
    const Tone tones[] = {pew, NoiseBurst(0, 0.05f, 9000, 4000, 0.12f, 0, kStrike)};
    return {Tones(tones)};
}

SoundRecipe Explosion() {
    const Tone tones[] = {
        NoiseBurst(0, 0.65f, 3000, 200, 0.8f, 900, {0.002f, 0.15f, 0.4f, 0.4f}),
        Sweep(Wave::Sine, 0, 0.4f, 110, 35, 0.6f, {0.002f, 0.1f, 0.5f, 0.2f}),
    };
    return {Tones(tones)};
}

SoundRecipe WaveHorn() {
    Tone a = Note(Wave::Square, 0, 0.2f, 57, 0.25f, kHeld);      // A3
    Tone b = Note(Wave::Square, 0.18f, 0.5f, 64, 0.25f, kHeld);  // E4
    a.lowpassHz = b.lowpassHz = 1500.0f;
    const Tone tones[] = {a, b, Note(Wave::Triangle, 0.18f, 0.5f, 52, 0.3f, kHeld)};
    return {Tones(tones)};
}

SoundRecipe Freeze() {
    Tone shimmer = Sweep(Wave::Sine, 0, 0.5f, 2400, 1200, 0.3f, {0.01f, 0.1f, 0.6f, 0.25f});
    shimmer.vibratoHz = 18.0f;
    shimmer.vibratoDepth = 0.03f;
    const Tone tones[] = {shimmer, NoiseBurst(0, 0.35f, 12000, 8000, 0.12f, 0, {0.01f, 0.1f, 0.4f, 0.2f})};
    return {Tones(tones)};
}

SoundRecipe SpeedUp() {
    const Tone tones[] = {Sweep(Wave::Square, 0, 0.3f, 200, 1200, 0.25f, {0.005f, 0.05f, 0.8f, 0.08f})};
    return {Tones(tones)};
}

SoundRecipe Death() {
    Tone groan = Sweep(Wave::Saw, 0, 0.4f, 220, 60, 0.35f, {0.005f, 0.1f, 0.6f, 0.15f});
    groan.lowpassHz = 1200.0f;
    const Tone tones[] = {groan, NoiseBurst(0, 0.2f, 3000, 800, 0.2f, 2500, kStrike)};
    return {Tones(tones)};
}

SoundRecipe Tick(float hz, float volume, float length) {
    const Tone tones[] = {Sweep(Wave::Sine, 0, length, hz, hz, volume, kStrike)};
    return {Tones(tones)};
}

SoundRecipe Crumble() {
    std::vector<Tone> tones{NoiseBurst(0, 0.9f, 1500, 150, 0.7f, 700, {0.002f, 0.2f, 0.5f, 0.5f}),
                            Sweep(Wave::Sine, 0, 0.5f, 90, 30, 0.6f, {0.002f, 0.1f, 0.5f, 0.25f})};
    // Falling debris: short knocks scattered over the rumble.
    for (int i = 0; i < 5; ++i) {
        // Knocks start at 0.15, 0.28, 0.41, 0.54 and 0.67; the last ends at 0.72, inside the 0.9
        // second rumble.
        tones.push_back(
            NoiseBurst(0.15f + 0.13f * static_cast<float>(i), 0.05f, 4000, 2000, 0.25f, 0, kStrike));
    }
    return {Tones(tones)};
}

// ---------------------------------------------------------------------------------------------- music

struct Bar {
    int root;  // MIDI note of the chord's root
    bool minor;
};

// C, Am, F, G at 110 beats a minute: bass on the strong beats, a soft arpeggio in eighths.
SoundRecipe MusicCalm() {
    constexpr float beat = 60.0f / 110.0f;
    const Bar bars[] = {{48, false}, {45, true}, {41, false}, {43, false}};
    std::vector<Tone> tones;
    for (int b = 0; b < 4; ++b) {
        const float barStart = 4.0f * beat * static_cast<float>(b);
        const int root = bars[b].root;
        // Semitones from root to third: the C bar gets 48 + 24 + 4 = 76 (E), the Am bar 45 + 24 +
        // 3 = 72 (C).
        const int third = bars[b].minor ? 3 : 4;
        tones.push_back(Note(Wave::Triangle, barStart, 1.8f * beat, root, 0.45f, kHeld));
        tones.push_back(Note(Wave::Triangle, barStart + 2 * beat, 1.8f * beat, root + 7, 0.4f, kHeld));
        const int arp[] = {24, 24 + third, 24 + 7, 36, 24 + 7, 24 + third, 24, 24 + 7};
        for (int i = 0; i < 8; ++i) {
            Tone n = Note(Wave::Square, barStart + 0.5f * beat * static_cast<float>(i), 0.45f * beat,
                          root + arp[i], 0.12f, {0.005f, 0.08f, 0.4f, 0.08f});
            n.duty = 0.25f;
            n.lowpassHz = 2500.0f;
            tones.push_back(n);
        }
    }
    // Four bars of four beats make 16 beats, about 8.73 seconds. This has to follow the bar count,
    // or the repeat falls off the beat. The last arpeggio note ends at beat 15.95, before the
    // wrap.
    return {Tones(tones), 16.0f * beat, true};
}

// Am, F, C, G at 140: driving eighth-note bass, a kick on every beat, hats between.
SoundRecipe MusicBattle() {
    constexpr float beat = 60.0f / 140.0f;
    const Bar bars[] = {{45, true}, {41, false}, {48, false}, {43, false}};
    std::vector<Tone> tones;
    for (int b = 0; b < 4; ++b) {
        // A chord lasts two beats here, not four, so the four entries fill the 8 beats given at
        // the end.
        const float barStart = 2.0f * beat * static_cast<float>(b);
        const int root = bars[b].root;
        const int third = bars[b].minor ? 3 : 4;
        for (int i = 0; i < 4; ++i) {
            // The fourth note cancels the octave drop: root 45 gives 33, 33, 33, 45, and the jump
            // leads into the next chord.
            Tone bass = Note(Wave::Square, barStart + 0.5f * beat * static_cast<float>(i), 0.4f * beat,
                             root - 12 + (i == 3 ? 12 : 0), 0.3f);
            bass.lowpassHz = 900.0f;
            tones.push_back(bass);
        }
        const int lead[] = {24, 24 + third, 24 + 7, 24 + third, 36, 24 + 7, 24 + third, 24 + 7};
        for (int i = 0; i < 8; ++i) {
            Tone n = Note(Wave::Square, barStart + 0.25f * beat * static_cast<float>(i), 0.22f * beat,
                          root + lead[i], 0.1f);
            n.duty = 0.125f;
            tones.push_back(n);
        }
        for (int i = 0; i < 2; ++i) {
            const float at = barStart + beat * static_cast<float>(i);
            tones.push_back(Sweep(Wave::Sine, at, 0.16f, 150, 45, 0.7f, kStrike));
            tones.push_back(NoiseBurst(at + 0.5f * beat, 0.04f, 9000, 9000, 0.12f, 0, kStrike));
        }
    }
    return {Tones(tones), 8.0f * beat, true};
}

}  // namespace

void RegisterSounds(engine::SoundBank& bank) {
    const auto add = [&bank](std::string_view name, SoundRecipe recipe) {
        // Register gets a std::string because the name arrives as a string_view; the recipe was
        // taken by value and can be moved on.
        bank.Register(std::string(name), std::move(recipe));
    };
    // A name declared in the header needs a line here as well; nothing ties the two lists
    // together.
    add(sounds::kClick, Click());
    add(sounds::kCoin, Coin());
    add(sounds::kMerge, Merge());
    add(sounds::kUpgrade, Upgrade());
    add(sounds::kWin, Win());
    add(sounds::kLose, Lose());
    add(sounds::kHit, Hit());
    add(sounds::kShoot, Shoot());
    add(sounds::kExplosion, Explosion());
    add(sounds::kWave, WaveHorn());
    add(sounds::kFreeze, Freeze());
    add(sounds::kSpeedUp, SpeedUp());
    add(sounds::kDeath, Death());
    add(sounds::kTick, Tick(2000.0f, 0.45f, 0.025f));
    add(sounds::kTickLight, Tick(3000.0f, 0.3f, 0.015f));
    add(sounds::kCrumble, Crumble());
    add(sounds::kMusicCalm, MusicCalm());
    add(sounds::kMusicBattle, MusicBattle());
}

}  // namespace game::art

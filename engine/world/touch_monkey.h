// TouchMonkey: random taps and drags from a seed, sent to whatever screen is up through Input (the
// path the window's events and the touch script take), with frames running between them so that
// screens change, fades finish and battles start and end. It hunts for faults, not for wins.
#pragma once

#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>

namespace engine {

class Entity;

class TouchMonkey {
public:
    struct Settings {
        // Touches aimed at something that takes touches (a UI control, or a world object through the
        // main camera) that this visit of the screen does not shun; the rest land anywhere on the
        // output, the letterbox bars included.
        float aimedShare = 0.6f;
        float dragShare = 0.3f;
        // A drag during which a second finger taps.
        float secondFingerShare = 0.05f;
        // A touch cut short by the window losing focus (its up never comes from the finger).
        float focusLossShare = 0.01f;
        int maxHoldFrames = 6;    // a tap is held 1..maxHoldFrames frames
        int maxDragMoves = 24;    // a drag makes 1..maxDragMoves moves, one a frame
        int maxPauseFrames = 30;  // between two touches
        // Now and then a pause of several seconds, so that a battle plays on without touches.
        float longPauseShare = 0.05f;
        int longPauseFrames = 360;
        // Rarely a minute without touches: long enough for a started wave to be won or lost.
        float idleShare = 0.01f;
        int idleFrames = 3600;
    };

    struct Stats {
        int touches = 0;
        int taps = 0;
        int drags = 0;
        int frames = 0;
        int screensLoaded = 0;
        std::map<int, int> loadsByScreen;  // screen index -> loads
    };

    explicit TouchMonkey(std::uint64_t seed);
    TouchMonkey(std::uint64_t seed, Settings settings);
    ~TouchMonkey();
    TouchMonkey(const TouchMonkey&) = delete;
    TouchMonkey& operator=(const TouchMonkey&) = delete;

    // Sends `touches` touches, each followed by its pause; stops early when the game asks to quit.
    // Returns the touches sent.
    int Run(Runtime& runtime, int touches);
    // One touch and the pause after it.
    void Step(Runtime& runtime);

    const Stats& GetStats() const { return stats_; }

private:
    glm::vec2 PickPoint(Runtime& runtime);
    bool PickAimed(Runtime& runtime, glm::vec2& out);
    // Whether this visit of the screen leaves the element alone.
    bool Shunned(const Entity& entity) const;
    void Frame(Runtime& runtime);
    void Watch(Runtime& runtime);

    Settings settings_;
    Random rng_;
    Stats stats_;
    // Drawn afresh at every screen load: on each visit the monkey shuns about half of the elements,
    // by name, so that some visits never press "leave" and get deep into the screen.
    std::uint64_t visitSalt_ = 0;
    Runtime* watched_ = nullptr;
    Subscription screenLoads_;
};

}  // namespace engine

// SessionRecording: a played session as a small line-based text: what it started from (seed, level,
// the options that change the game, the content it ran on) and every touch with the frame it was
// applied on, so that the session can be played again touch for touch.
#pragma once

#include "engine/input/input.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct SessionRecording {
    static constexpr int kVersion = 1;
    // "cogstorm recording <version>": the first line of every recording.
    static constexpr const char* kMagic = "cogstorm recording";

    struct Step {
        enum class Kind { Touch, Output };
        std::uint64_t frame = 0;  // the runtime's frame count in the frame the step applies to, from 1
        Kind kind = Kind::Touch;
        engine::PointerPhase phase = engine::PointerPhase::Down;
        // Canvas pixels (origin bottom-left, y up), so a window of another size touches the same spot.
        // Kept in double precision: output pixels -> canvas -> output pixels comes back bit for bit.
        glm::dvec2 canvas{0.0};
        int finger = 0;
        glm::ivec2 output{0};  // Output: the size of the output in pixels from this frame on
    };

    std::uint64_t seed = 1;
    std::optional<int> level;               // from 1, when the session was started on a given level
    bool adOverlay = false;                 // shown ads were overlays that wait to be closed (window mode)
    bool freshProfile = true;               // the session started on an empty data folder
    std::string contentHash;                // ContentHash() of the data the session ran on
    std::vector<Step> steps;                // in frame order
    std::optional<std::uint64_t> endFrame;  // missing when the session was cut short (a crash)

    // The frame a replay runs to: the end, or the last step of a recording cut short.
    std::uint64_t LastFrame() const;
};

// The header lines (version first) of a recording, each ending in a newline.
std::string FormatHeader(const SessionRecording& recording);
std::string FormatStep(const SessionRecording::Step& step);
std::string FormatEnd(std::uint64_t frame);

// Reads a recording; on a bad file returns nothing and sets `error` to one line naming the file and
// the line ("replay.rec:4: touch frames go back from 120 to 80").
std::optional<SessionRecording> ParseRecording(std::istream& in, const std::string& fileName,
                                               std::string& error);

// A fingerprint of every file under the content folder (paths and bytes), in hex: a recording made on
// other content plays differently, and must say so rather than fail somewhere in the middle.
std::string ContentHash(const std::filesystem::path& contentDir);

}  // namespace game

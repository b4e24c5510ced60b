/*
 * Turns a played session into lines of text and back, and fingerprints the content it ran on. The
 * Format functions each build text that a writer can append while play goes on; ParseRecording
 * reads the lines in one pass and gives up at the first bad one, with its number in the error. The
 * two sides must change together: a word or an order of values altered in a Format function needs
 * the same change in the parser, and kVersion tells the formats apart. ContentHash gives the word
 * for the content line.
 */
#include "game/shell/session_recording.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string_view>
#include <system_error>

namespace game {

namespace {

constexpr double kCanvasLimit = 1e6;  // far beyond any screen, and still a float once scaled
constexpr int kMaxFinger = 1023;
constexpr int kMaxOutputSide = 16384;
// Over a year of frames at 60 a second: a number beyond it is a broken file, not a long session, and
// a replay would run towards it for ever.
constexpr std::uint64_t kMaxFrame = 2147483647;

const char* PhaseName(engine::PointerPhase phase) {
    switch (phase) {
        case engine::PointerPhase::Down:
            return "down";
        case engine::PointerPhase::Move:
            return "move";
        case engine::PointerPhase::Up:
            return "up";
    }
    return "up";
}

// Shortest text that reads back as the same double.
std::string Number(double v) {
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 hold every value.
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    if (ec != std::errc{}) return "0";
    return std::string(buffer.data(), end);
}

// Spaces and tabs part words; a carriage return (a file saved with Windows line ends) is a space too.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Whole-word numbers only: "12x" or "" is no number.
template <class T>
bool ReadWhole(std::string_view word, T& out, bool& overflow) {
    overflow = false;
    // from_chars skips no blanks, takes no plus sign and, for an unsigned type, no minus, so a
    // seed of "-1" is refused instead of wrapping round.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    if (ec == std::errc::result_out_of_range) {
        overflow = true;
        return false;
    }
    return ec == std::errc{} && end == word.data() + word.size();
}

class Parser {
public:
    Parser(const std::string& fileName, std::string& error) : fileName_(fileName), error_(error) {}

    // Returns false so that a check can end in `|| p.Fail(...)` and yield both the message and the
    // result.
    bool Fail(int line, std::string_view why) {
        error_ = fmt::format("{}:{}: {}", fileName_, line, why);
        return false;
    }

    bool Frame(int line, std::string_view word, std::uint64_t& out) {
        bool overflow = false;
        if (!ReadWhole(word, out, overflow) && !overflow) {
            return Fail(line, fmt::format("bad frame number '{}'", word));
        }
        // 2147483648 fits into 64 bits and is caught by the limit; a number of 30 digits does not
        // fit and is caught by the flag. Both get the same message.
        if (overflow || out > kMaxFrame) {
            return Fail(line, fmt::format("frame number {} overflows (at most {})", word, kMaxFrame));
        }
        if (out == 0) return Fail(line, "frame numbers start at 1");
        return true;
    }

    bool Int(int line, std::string_view word, int low, int high, std::string_view what, int& out) {
        bool overflow = false;
        if (!ReadWhole(word, out, overflow) || out < low || out > high) {
            return Fail(line, fmt::format("bad {} '{}' (from {} to {})", what, word, low, high));
        }
        return true;
    }

    bool Coordinate(int line, std::string_view word, double& out) {
        bool overflow = false;
        // from_chars also reads "inf" and "nan", hence the isfinite test: the comparison with the
        // limit alone is false for nan and would let it through.
        if (!ReadWhole(word, out, overflow) || !std::isfinite(out) || std::fabs(out) > kCanvasLimit) {
            return Fail(line, fmt::format("bad position '{}'", word));
        }
        return true;
    }

private:
    const std::string& fileName_;
    std::string& error_;
};

}  // namespace

// With the end at 300 and the last step at 250 the answer is 300; cut short, it is 250. With
// neither it is 0, which TouchReplayer counts as finished at once.
std::uint64_t SessionRecording::LastFrame() const {
    if (endFrame) return *endFrame;
    return steps.empty() ? 0 : steps.back().frame;
}

// A level is written only when the session has one, so its absence survives the round trip.
// contentHash must be a single word, or the parser refuses the content line.
std::string FormatHeader(const SessionRecording& r) {
    std::string out =
        fmt::format("{} {}\nseed {}\n", SessionRecording::kMagic, SessionRecording::kVersion, r.seed);
    if (r.level) out += fmt::format("level {}\n", *r.level);
    out += fmt::format("content {}\nprofile {}\nads {}\n", r.contentHash, r.freshProfile ? "fresh" : "used",
                       r.adOverlay ? "overlay" : "instant");
    return out;
}

std::string FormatStep(const SessionRecording::Step& s) {
    if (s.kind == SessionRecording::Step::Kind::Output) {
        return fmt::format("output {} {} {}\n", s.frame, s.output.x, s.output.y);
    }
    return fmt::format("touch {} {} {} {} {}\n", s.frame, PhaseName(s.phase), Number(s.canvas.x),
                       Number(s.canvas.y), s.finger);
}

std::string FormatEnd(std::uint64_t frame) {
    return fmt::format("end {}\n", frame);
}

std::optional<SessionRecording> ParseRecording(std::istream& in, const std::string& fileName,
                                               std::string& error) {
    Parser p(fileName, error);
    SessionRecording r;
    bool sawSeed = false, sawContent = false, sawLevel = false, sawProfile = false, sawAds = false;
    std::uint64_t lastFrame = 0;
    std::string text;
    int line = 0;
    // Header keys may come in any order, but a repeated one is an error, so no value silently
    // replaces an earlier one.
    auto once = [&](bool& seen, std::string_view key) {
        if (seen) return p.Fail(line, fmt::format("'{}' given twice", key));
        seen = true;
        return true;
    };
    while (std::getline(in, text)) {
        ++line;
        // Views into `text`, which the next getline overwrites: whatever outlives this turn of the
        // loop has to be copied, as contentHash is.
        const std::vector<std::string_view> w = Words(text);
        if (line == 1) {
            const std::string expected =
                fmt::format("{} {}", SessionRecording::kMagic, SessionRecording::kVersion);
            // The magic is two words, so the first two are joined again before the comparison. The
            // right magic with another version gets its own message, since such a file is a
            // recording, just not one this parser reads.
            if (w.size() == 3 && fmt::format("{} {}", w[0], w[1]) == SessionRecording::kMagic) {
                if (w[2] != std::to_string(SessionRecording::kVersion)) {
                    p.Fail(line, fmt::format("recording version {}, this game reads version {}", w[2],
                                             SessionRecording::kVersion));
                    return std::nullopt;
                }
                continue;
            }
            p.Fail(line, fmt::format("not a recording: the first line must be '{}'", expected));
            return std::nullopt;
        }
        if (w.empty()) continue;
        if (r.endFrame) {
            p.Fail(line, "nothing may follow the end line");
            return std::nullopt;
        }
        const std::string_view key = w[0];
        // `n` counts the key itself: a touch line has 6 words, and the message speaks of 5 values.
        // This has to pass before w[1] and beyond are read, which the order of the && chains sees
        // to.
        auto arity = [&](std::size_t n) {
            if (w.size() == n) return true;
            return p.Fail(line, fmt::format("'{}' takes {} value{}", key, n - 1, n == 2 ? "" : "s"));
        };
        bool ok = true;
        if (key == "seed") {
            bool overflow = false;
            ok = once(sawSeed, key) && arity(2) &&
                 (ReadWhole(w[1], r.seed, overflow) || p.Fail(line, fmt::format("bad seed '{}'", w[1])));
        } else if (key == "level") {
            int level = 0;
            ok = once(sawLevel, key) && arity(2) && p.Int(line, w[1], 1, 1 << 20, "level", level);
            if (ok) r.level = level;
        } else if (key == "content") {
            ok = once(sawContent, key) && arity(2);
            if (ok) r.contentHash = std::string(w[1]);
        } else if (key == "profile") {
            ok = once(sawProfile, key) && arity(2) &&
                 (w[1] == "fresh" || w[1] == "used" || p.Fail(line, "profile is 'fresh' or 'used'"));
            if (ok) r.freshProfile = w[1] == "fresh";
        } else if (key == "ads") {
            ok = once(sawAds, key) && arity(2) &&
                 (w[1] == "overlay" || w[1] == "instant" || p.Fail(line, "ads are 'overlay' or 'instant'"));
            if (ok) r.adOverlay = w[1] == "overlay";
        } else if (key == "touch" || key == "output" || key == "end") {
            SessionRecording::Step s;
            ok = arity(key == "touch" ? 6 : key == "output" ? 4 : 2) && p.Frame(line, w[1], s.frame);
            // Steps on the same frame are fine, a step back is not: after frame 120, 120 passes
            // and 80 fails. The replayer walks the list once, forward, and relies on this order.
            // The end line goes through the same test, so it cannot lie before the last step.
            if (ok && s.frame < lastFrame) {
                ok = p.Fail(line,
                            fmt::format("steps out of order: frame {} after frame {}", s.frame, lastFrame));
            }
            if (ok && key == "end") {
                r.endFrame = s.frame;
                continue;
            }
            if (ok && key == "touch") {
                if (w[2] == "down") {
                    s.phase = engine::PointerPhase::Down;
                } else if (w[2] == "move") {
                    s.phase = engine::PointerPhase::Move;
                } else if (w[2] == "up") {
                    s.phase = engine::PointerPhase::Up;
                } else {
                    ok = p.Fail(line, fmt::format("bad touch phase '{}' (down, move or up)", w[2]));
                }
                // `ok` stands first so that the message of a bad phase is not overwritten by a
                // later check.
                ok = ok && p.Coordinate(line, w[3], s.canvas.x) && p.Coordinate(line, w[4], s.canvas.y) &&
                     p.Int(line, w[5], 0, kMaxFinger, "finger", s.finger);
            } else if (ok) {
                s.kind = SessionRecording::Step::Kind::Output;
                ok = p.Int(line, w[2], 1, kMaxOutputSide, "output width", s.output.x) &&
                     p.Int(line, w[3], 1, kMaxOutputSide, "output height", s.output.y);
            }
            if (ok) {
                lastFrame = s.frame;
                r.steps.push_back(s);
            }
        } else {
            ok = p.Fail(line, fmt::format("bad line: unknown '{}'", key));
        }
        if (!ok) return std::nullopt;
    }
    if (line == 0) {
        p.Fail(1, "empty file");
        return std::nullopt;
    }
    // The other header lines may be missing and leave their defaults, and a missing end line marks
    // a session cut short.
    if (!sawSeed || !sawContent) {
        p.Fail(line, fmt::format("no '{}' line", sawSeed ? "content" : "seed"));
        return std::nullopt;
    }
    return r;
}

std::string ContentHash(const std::filesystem::path& contentDir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(contentDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), contentDir, ec));
    }
    // Directory iteration has no fixed order, so the list is sorted before hashing; the paths are
    // relative, so it does not matter where the folder lies.
    std::sort(files.begin(), files.end());
    // FNV-1a: small, and the same on every machine.
    std::uint64_t hash = 1469598103934665603ull;
    auto add = [&hash](const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= static_cast<unsigned char>(data[i]);
            hash *= 1099511628211ull;
        }
    };
    std::array<char, 8192> buffer{};
    for (const fs::path& file : files) {
        // generic_string uses forward slashes on every platform, so a path hashes alike on Windows
        // and elsewhere.
        const std::string name = file.generic_string();
        // The name with its terminator and the size first, so that names and bytes cannot run together.
        add(name.c_str(), name.size() + 1);
        const std::string size = std::to_string(fs::file_size(contentDir / file, ec));
        add(size.c_str(), size.size() + 1);
        std::ifstream in(contentDir / file, std::ios::binary);
        // The last block is usually short: read then reports failure, but gcount still tells how
        // many bytes came. A file of 10000 bytes gives 8192, then 1808, then 0, which ends the
        // loop.
        while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
            add(buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    return fmt::format("{:016x}", hash);
}

}  // namespace game

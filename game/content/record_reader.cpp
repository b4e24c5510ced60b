/*
 * Checks one JSON object field by field and copies accepted values into the caller's variables. A
 * read gets its value from `Field`, which notes the name as known, then tests type and range; a
 * single value is written only after passing. Nested readers share one `ContentError` by
 * reference, so a fault at any depth turns the later reads of every level into no-ops. `Finish`
 * compares the object's keys with the noted names, so it has to run after the last read.
 */
#include "game/content/record_reader.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

// The node and the error are held by reference and must outlive the reader. A value that is no
// object is a fault at once, before any field is asked for.
RecordReader::RecordReader(const nlohmann::json& node, std::string path, ContentError& error)
    : node_(node), path_(std::move(path)), error_(error) {
    if (!node_.is_object())
        Fail(path_.empty() ? "(top level)" : path_, "expected an object, found " + Describe(node_));
}

std::string RecordReader::Quote(std::string_view text) {
    // Long texts are cut and bytes that are no UTF-8 replaced, so that a damaged file cannot flood or
    // break the one line that reports it.
    constexpr std::size_t kMax = 40;
    // The cut counts bytes and may split a character; the replacing error handler keeps `dump`
    // from throwing on the broken end. `dump` also adds the quotes and escapes line breaks.
    const bool cut = text.size() > kMax;
    const nlohmann::json shown = std::string(text.substr(0, kMax));
    return shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + (cut ? "..." : "");
}

std::string RecordReader::Describe(const nlohmann::json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number_integer() || v.is_number_unsigned()) return "the integer " + v.dump();
    if (v.is_number_float()) return "the number " + v.dump();
    if (v.is_string()) return "the text " + Quote(v.get_ref<const std::string&>());
    // Arrays and objects are named without their contents, which could be of any length.
    if (v.is_array()) return "an array";
    return "an object";
}

// Joins names into a full path: "SpawnRate" under "waves[0]" gives "waves[0].SpawnRate". At the
// top level the path is empty and no dot is added.
std::string RecordReader::Path(std::string_view name) const {
    if (path_.empty()) return std::string(name);
    return path_ + "." + std::string(name);
}

// The error counts as set only when `why` is not empty, so callers must pass a reason.
void RecordReader::Fail(const std::string& path, std::string why) {
    if (error_) return;  // the first fault is the one reported
    error_.field = path;
    error_.why = std::move(why);
}

// The condition is worked out by the caller even after an earlier fault, so it must not rely on
// values that a failed read left unset.
void RecordReader::Check(bool condition, const char* name, std::string why) {
    if (!condition) Fail(Path(name), std::move(why));
}

// Null means an earlier fault, a missing required field or an absent optional one. Callers treat
// these alike and return, leaving the output as it was.
const nlohmann::json* RecordReader::Field(const char* name, Need need) {
    if (!Ok() || !node_.is_object()) return nullptr;
    // Noted before the lookup and for optional fields too, so that `Finish` accepts the name when
    // it is present.
    seen_.insert(name);
    if (need == Need::Required && error_.requiredSeen) error_.requiredSeen->push_back(Path(name));
    auto it = node_.find(name);
    if (it == node_.end()) {
        if (need == Need::Required) Fail(Path(name), "missing (required)");
        return nullptr;
    }
    return &*it;
}

void RecordReader::Int(const char* name, int& out, Need need, int min, int max) {
    const nlohmann::json* v = Field(name, need);
    if (!v) return;
    // The JSON type decides, not the value: 3.0 is stored as a float and refused.
    if (!v->is_number_integer() && !v->is_number_unsigned()) {
        Fail(Path(name), fmt::format("expected an integer, found {}", Describe(*v)));
        return;
    }
    // Compared as 64-bit (or as unsigned beyond that), so that no value wraps into range.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        Fail(Path(name), fmt::format("{} is above {}", v->dump(), max));
        return;
    }
    const std::int64_t value = v->get<std::int64_t>();
    if (value < min || value > max) {
        Fail(Path(name), value < min ? fmt::format("{} is below {}", v->dump(), min)
                                     : fmt::format("{} is above {}", v->dump(), max));
        return;
    }
    out = static_cast<int>(value);
}

void RecordReader::Float(const char* name, float& out, Need need, float min, float max) {
    const nlohmann::json* v = Field(name, need);
    if (!v) return;
    if (!v->is_number()) {
        Fail(Path(name), "expected a number, found " + Describe(*v));
        return;
    }
    const double value = v->get<double>();
    // Tested before the casts below: 1e39, for instance, is beyond the largest float, about
    // 3.4e38.
    if (!std::isfinite(value) || value > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail(Path(name), fmt::format("{} does not fit a 32-bit float", v->dump()));
        return;
    }
    // Compared in single precision, the record's own: 0.1 in the text is the float 0.1f.
    if (static_cast<float>(value) < min) {
        Fail(Path(name), fmt::format("{} is below {}", v->dump(), min));
        return;
    }
    if (static_cast<float>(value) > max) {
        Fail(Path(name), fmt::format("{} is above {}", v->dump(), max));
        return;
    }
    out = static_cast<float>(value);
}

void RecordReader::Bool(const char* name, bool& out, Need need) {
    const nlohmann::json* v = Field(name, need);
    if (!v) return;
    if (!v->is_boolean()) {
        Fail(Path(name), "expected true or false, found " + Describe(*v));
        return;
    }
    out = v->get<bool>();
}

void RecordReader::Text(const char* name, std::string& out, Need need, bool nonEmpty) {
    const nlohmann::json* v = Field(name, need);
    if (!v) return;
    if (!v->is_string()) {
        Fail(Path(name), "expected a text, found " + Describe(*v));
        return;
    }
    // Only a text of length zero is refused; one made of spaces passes.
    if (nonEmpty && v->get_ref<const std::string&>().empty()) {
        Fail(Path(name), "is empty");
        return;
    }
    out = v->get<std::string>();
}

// `Array` supplies each element's path, such as "xpToNextLevel[3]", and stops after the first bad
// one. An empty array is accepted, so callers that need entries must check the size themselves.
void RecordReader::IntArray(const char* name, std::vector<int>& out, Need need, int min) {
    Array(name, out, need, 0, [&](const nlohmann::json& v, const std::string& path, int& element) {
        if (!v.is_number_integer() && !v.is_number_unsigned()) {
            Fail(path, "expected an integer, found " + Describe(v));
            return;
        }
        // Large unsigned values are refused here, before the signed conversion below could turn
        // them negative.
        if (v.is_number_unsigned() &&
            v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            Fail(path, fmt::format("{} does not fit a 32-bit integer", v.dump()));
            return;
        }
        const std::int64_t value = v.get<std::int64_t>();
        if (value < min || value > std::numeric_limits<int>::max()) {
            Fail(path, fmt::format("{} is outside {} .. {}", v.dump(), min, std::numeric_limits<int>::max()));
            return;
        }
        element = static_cast<int>(value);
    });
}

void RecordReader::TextArray(const char* name, std::vector<std::string>& out, Need need,
                             std::size_t minCount) {
    Array(name, out, need, minCount,
          [&](const nlohmann::json& v, const std::string& path, std::string& element) {
              if (!v.is_string()) {
                  Fail(path, "expected a text, found " + Describe(v));
                  return;
              }
              if (v.get_ref<const std::string&>().empty()) {
                  Fail(path, "is empty");
                  return;
              }
              element = v.get<std::string>();
          });
}

// Looks only at this object's own keys; nested objects get their own call. A field that was
// skipped because of some condition counts as unknown. After an earlier fault nothing is compared,
// since the reads that followed it noted no names.
void RecordReader::Finish() {
    if (!Ok() || !node_.is_object()) return;
    for (auto it = node_.begin(); it != node_.end(); ++it) {
        if (!seen_.contains(it.key())) {
            Fail(Path(it.key()), "unknown field");
            return;
        }
    }
}

}  // namespace game

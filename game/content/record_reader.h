// RecordReader: reads one authored JSON record into a plain struct, field by field. Every read names
// the field, whether it is required, its type and its range, and the reader stops at the first bad
// field with a message naming the field's path and why it is bad.
#pragma once

#include "game/core/enum_names.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Required fields must be present; optional ones keep the record's construction default when absent.
enum class Need { Required, Optional };

// The first fault found while reading a file.
struct ContentError {
    std::string field;  // path inside the file, e.g. "waveDatas[2].waves[0].SpawnRate"
    std::string why;
    // When set, every required field asked for is noted here by its path (the damage tests use it to
    // know which deletions the reader must refuse).
    std::vector<std::string>* requiredSeen = nullptr;
    explicit operator bool() const { return !why.empty(); }
};

// Fields the record does not know are faults too, so a misspelt name is reported instead of silently
// keeping its default.
class RecordReader {
public:
    RecordReader(const nlohmann::json& node, std::string path, ContentError& error);

    bool Ok() const { return !error_; }

    void Int(const char* name, int& out, Need need, int min = std::numeric_limits<int>::min(),
             int max = std::numeric_limits<int>::max());
    void Float(const char* name, float& out, Need need, float min = -std::numeric_limits<float>::max(),
               float max = std::numeric_limits<float>::max());
    void Bool(const char* name, bool& out, Need need);
    // `nonEmpty`: an empty text is refused (names of things that must be drawn or found).
    void Text(const char* name, std::string& out, Need need, bool nonEmpty = false);
    void IntArray(const char* name, std::vector<int>& out, Need need,
                  int min = std::numeric_limits<int>::min());
    void TextArray(const char* name, std::vector<std::string>& out, Need need, std::size_t minCount = 0);

    template <class E, std::size_t N>
    void Enum(const char* name, E& out, const EnumNames<E, N>& names, Need need) {
        const nlohmann::json* v = Field(name, need);
        if (v) ReadEnum(*v, Path(name), out, names);
    }
    template <class E, std::size_t N>
    void EnumArray(const char* name, std::vector<E>& out, const EnumNames<E, N>& names, Need need,
                   std::size_t minCount = 0) {
        Array(name, out, need, minCount,
              [&](const nlohmann::json& v, const std::string& path, E& e) { ReadEnum(v, path, e, names); });
    }

    // `readElement(json, path, element)` reads one element; objects are usually read with a nested
    // RecordReader on `path` (see ObjectArray). Fewer than `minCount` elements is a fault.
    template <class T, class F>
    void Array(const char* name, std::vector<T>& out, Need need, std::size_t minCount, F readElement) {
        const nlohmann::json* v = Field(name, need);
        if (!v) return;
        if (!v->is_array()) {
            Fail(Path(name), "expected an array, found " + Describe(*v));
            return;
        }
        if (v->size() < minCount) {
            Fail(Path(name), fmt::format("has {} entries, needs at least {}", v->size(), minCount));
            return;
        }
        out.clear();
        out.reserve(v->size());
        for (std::size_t i = 0; i < v->size() && Ok(); ++i) {
            T element{};
            readElement((*v)[i], fmt::format("{}[{}]", Path(name), i), element);
            out.push_back(std::move(element));
        }
    }
    // An array of objects, each read by `readObject(reader, element)` and then checked for unknown fields.
    template <class T, class F>
    void ObjectArray(const char* name, std::vector<T>& out, Need need, std::size_t minCount, F readObject) {
        Array(name, out, need, minCount, [&](const nlohmann::json& v, const std::string& path, T& element) {
            RecordReader nested(v, path, error_);
            if (nested.Ok()) readObject(nested, element);
            nested.Finish();
        });
    }
    // A nested object read with a RecordReader of its own; false when it is absent.
    template <class F>
    bool Object(const char* name, Need need, F readObject) {
        const nlohmann::json* v = Field(name, need);
        if (!v) return false;
        RecordReader nested(*v, Path(name), error_);
        if (nested.Ok()) readObject(nested);
        nested.Finish();
        return true;
    }

    // Reports the first field of the object that no read asked for.
    void Finish();

    // A semantic check on an already read value.
    void Check(bool condition, const char* name, std::string why);
    void Fail(const std::string& path, std::string why);
    std::string Path(std::string_view name) const;
    ContentError& Error() { return error_; }
    const nlohmann::json& Node() const { return node_; }

    static std::string Describe(const nlohmann::json& v);
    // A text as it is shown in a fault line: quoted, cut when long, never invalid UTF-8.
    static std::string Quote(std::string_view text);

private:
    const nlohmann::json* Field(const char* name, Need need);

    template <class E, std::size_t N>
    void ReadEnum(const nlohmann::json& v, const std::string& path, E& out, const EnumNames<E, N>& names) {
        if (!v.is_string()) {
            Fail(path, "expected a name, found " + Describe(v));
            return;
        }
        auto parsed = names.Parse(v.get_ref<const std::string&>());
        if (!parsed) {
            Fail(path, "unknown name " + Quote(v.get_ref<const std::string&>()));
            return;
        }
        out = *parsed;
    }

    const nlohmann::json& node_;
    std::string path_;
    ContentError& error_;
    std::set<std::string, std::less<>> seen_;
};

}  // namespace game

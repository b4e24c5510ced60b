// RecordReader: reads one authored JSON record into a plain struct, field by field, and stops at the
// first bad field with a message naming the field's path and why it is bad.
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

// The first fault found while reading a file.
struct ContentError {
    std::string field;  // path inside the file, e.g. "waveDatas[2].waves[0].SpawnRate"
    std::string why;
    explicit operator bool() const { return !why.empty(); }
};

// Absent fields keep the record's construction default. Fields the record does not know are faults,
// so a misspelt name in the data is reported instead of silently keeping its default.
class RecordReader {
public:
    RecordReader(const nlohmann::json& node, std::string path, ContentError& error);

    bool Ok() const { return !error_; }

    void Int(const char* name, int& out, int min = std::numeric_limits<int>::min(),
             int max = std::numeric_limits<int>::max());
    void Float(const char* name, float& out, float min = -std::numeric_limits<float>::max(),
               float max = std::numeric_limits<float>::max());
    void Bool(const char* name, bool& out);
    void Text(const char* name, std::string& out);
    void IntArray(const char* name, std::vector<int>& out, int min = std::numeric_limits<int>::min());
    void TextArray(const char* name, std::vector<std::string>& out);

    template <class E, std::size_t N>
    void Enum(const char* name, E& out, const EnumNames<E, N>& names) {
        const nlohmann::json* v = Field(name);
        if (v) ReadEnum(*v, Path(name), out, names);
    }
    template <class E, std::size_t N>
    void EnumArray(const char* name, std::vector<E>& out, const EnumNames<E, N>& names) {
        Array(name, out,
              [&](const nlohmann::json& v, const std::string& path, E& e) { ReadEnum(v, path, e, names); });
    }

    // `readElement(json, path, element)` reads one element; objects are usually read with a nested
    // RecordReader on `path`.
    template <class T, class F>
    void Array(const char* name, std::vector<T>& out, F readElement) {
        const nlohmann::json* v = Field(name);
        if (!v) return;
        if (!v->is_array()) {
            Fail(Path(name), "expected an array, found " + Describe(*v));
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
    // A nested object read with a RecordReader of its own.
    template <class F>
    void Object(const char* name, F readObject) {
        const nlohmann::json* v = Field(name);
        if (!v) return;
        RecordReader nested(*v, Path(name), error_);
        if (nested.Ok()) readObject(nested);
        if (nested.Ok()) nested.Finish();
    }

    // Reports the first field of the object that no read asked for.
    void Finish();

    // A semantic check on an already read value.
    void Check(bool condition, const char* name, std::string why);
    void Fail(const std::string& path, std::string why);
    std::string Path(std::string_view name) const;
    ContentError& Error() { return error_; }

    static std::string Describe(const nlohmann::json& v);

private:
    const nlohmann::json* Field(const char* name);

    template <class E, std::size_t N>
    void ReadEnum(const nlohmann::json& v, const std::string& path, E& out, const EnumNames<E, N>& names) {
        if (!v.is_string()) {
            Fail(path, "expected a name, found " + Describe(v));
            return;
        }
        auto parsed = names.Parse(v.get_ref<const std::string&>());
        if (!parsed) {
            Fail(path, "unknown name '" + v.get<std::string>() + "'");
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

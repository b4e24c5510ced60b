#include "engine/store/json_record.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine::json_record_detail {

namespace {

constexpr double kIntegerLimit = 2147483648.0;  // 2^31

std::string Where(const std::string& path) {
    return path.empty() ? "the top level" : "'" + path + "'";
}

std::string Describe(const nlohmann::json& value) {
    if (value.is_boolean()) return "a boolean";
    if (value.is_number_float()) return "the number " + value.dump();
    if (value.is_number()) return "an integer";
    if (value.is_string()) return "a text";
    if (value.is_null()) return "null";
    return value.is_array() ? "an array" : "an object";
}

}  // namespace

namespace {

bool IsWide(const nlohmann::json& value) {
    return value.is_number_float() && !(std::fabs(value.get<double>()) < kIntegerLimit);
}

}  // namespace

WideNumbers TameWideNumbers(nlohmann::json& input) {
    // Iterative, and in place rather than on a copy: the text is outside input and may nest deeper
    // than the stack allows, and copying a value recurses.
    WideNumbers wide;
    std::vector<nlohmann::json*> pending{&input};
    while (!pending.empty()) {
        nlohmann::json* value = pending.back();
        pending.pop_back();
        if (IsWide(*value)) {
            wide.emplace_back(value, value->get<double>());
            *value = 0.5;  // a fraction: an integer member reading it shows in the comparison
        } else if (value->is_structured()) {
            for (auto& child : *value) pending.push_back(&child);
        }
    }
    return wide;
}

void RestoreWideNumbers(const WideNumbers& wide) {
    for (const auto& [value, number] : wide) *value = number;
}

namespace {

// Recursion follows readBack, whose depth is that of the record type, not of the text.
std::optional<std::string> Compare(const nlohmann::json& input, const nlohmann::json& readBack,
                                   const std::string& path) {
    if (readBack.is_number_integer()) {  // also unsigned
        if (input.is_number_integer() && input == readBack) return std::nullopt;
        if (input.is_number_integer()) return "the integer at " + Where(path) + " is out of range";
        if (IsWide(input)) return "the number " + input.dump() + " at " + Where(path) + " is out of range";
        return "expected an integer at " + Where(path) + ", found " + Describe(input);
    }
    if (readBack.is_number_float()) {
        if (input.is_boolean()) return "expected a number at " + Where(path) + ", found a boolean";
        if (!std::isfinite(readBack.get<double>()))
            return "the number at " + Where(path) + " is out of range";
        return std::nullopt;
    }
    if (readBack.is_object() && input.is_object()) {
        for (const auto& [name, member] : readBack.items()) {
            const auto found = input.find(name);
            if (found == input.end()) continue;
            if (auto fault = Compare(*found, member, path + "/" + name)) return fault;
        }
    } else if (readBack.is_array() && input.is_array()) {
        const std::size_t count = std::min(input.size(), readBack.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (auto fault = Compare(input[i], readBack[i], path + "/" + std::to_string(i))) return fault;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindLossyConversion(const nlohmann::json& input, const nlohmann::json& readBack) {
    return Compare(input, readBack, "");
}

namespace {

constexpr std::size_t kExcerptBytes = 40;
constexpr std::size_t kReasonBytes = 300;

// Cuts a text to at most `bytes`, never inside a UTF-8 sequence, marking the cut.
std::string Excerpt(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return std::string(text);
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

}  // namespace

std::string ReasonOf(const std::exception& error) {
    // The library prefixes its messages with "[json.exception.kind.id] ", which says nothing to a reader.
    std::string_view text = error.what();
    if (text.starts_with("[json.exception.")) {
        const auto end = text.find("] ");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    // A syntax error or an overflowing number quotes its token, which may be a megabyte-long text.
    for (std::string_view opening : {std::string_view("last read: '"), std::string_view("parsing '")}) {
        const auto tokenStart = text.find(opening);
        if (tokenStart == std::string_view::npos) continue;
        const std::size_t from = tokenStart + opening.size();
        // The library's own words follow the token; the token itself may hold anything.
        auto tokenEnd = text.rfind("'; expected");
        if (tokenEnd == std::string_view::npos || tokenEnd < from) tokenEnd = text.size() - 1;
        if (tokenEnd < from || tokenEnd - from <= kExcerptBytes) break;
        std::string reason(text.substr(0, from));
        reason += Excerpt(text.substr(from, tokenEnd - from), kExcerptBytes);
        reason += text.substr(tokenEnd);
        return Excerpt(reason, kReasonBytes);
    }
    return Excerpt(text, kReasonBytes);
}

void ReportUnreadable(std::string_view what, std::string_view reason) {
    Log::Error("Cannot read {}: {}", what, reason);
}

void ReportUnwritable(std::string_view reason) {
    Log::Error("Cannot write a record: {}", reason);
}

}  // namespace engine::json_record_detail

// Plain records (the saved run, small state blobs) to and from JSON text, every fault read as "no record".
#pragma once

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace json_record_detail {
// A number with a fraction or an exponent beyond the 32-bit integer range. Read into an integer member
// it is undefined behaviour inside the JSON library; read into a float member it is a fine value. The
// record type is not known here, so every such number is swapped for 0.5: read through the record, the
// text then shows by the conversions it suffers which of the numbers land in integers. Returns where
// the numbers were and what they held, for RestoreWideNumbers; empty when the text holds none.
using WideNumbers = std::vector<std::pair<nlohmann::json*, double>>;
WideNumbers TameWideNumbers(nlohmann::json& input);
void RestoreWideNumbers(const WideNumbers& wide);
// Compares the record as read with the text it came from, to catch what the library converts silently:
// a fraction or a boolean read into an integer, an integer that does not fit its member, a number too
// large for a float.
std::optional<std::string> FindLossyConversion(const nlohmann::json& input, const nlohmann::json& readBack);
// The exception's message for a log line, with the offending token cut to a short excerpt.
std::string ReasonOf(const std::exception& error);
void ReportUnreadable(std::string_view what, std::string_view reason);
void ReportUnwritable(std::string_view reason);
}  // namespace json_record_detail

// T is a default-constructible plain record with to_json/from_json on nlohmann::json (for example by
// NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE). Malformed, truncated or wrongly typed text, missing members and
// out-of-range numbers read as nullopt with one error line naming `what` and the reason. Never throws.
// Members in the text that the record does not have are ignored.
template <class T>
std::optional<T> ReadRecord(std::string_view text, std::string_view what) {
    using namespace json_record_detail;
    try {
        nlohmann::json input = nlohmann::json::parse(text);
        if (const WideNumbers wide = TameWideNumbers(input); !wide.empty()) {
            const nlohmann::json probe(input.template get<T>());
            // Compared with the numbers as written, so that the reason quotes them.
            RestoreWideNumbers(wide);
            if (auto lossy = FindLossyConversion(input, probe)) {
                ReportUnreadable(what, *lossy);
                return std::nullopt;
            }
        }
        T record = input.template get<T>();
        if (auto lossy = FindLossyConversion(input, nlohmann::json(record))) {
            ReportUnreadable(what, *lossy);
            return std::nullopt;
        }
        return record;
    } catch (const std::exception& error) {
        ReportUnreadable(what, ReasonOf(error));
    }
    return std::nullopt;
}

// The record as compact JSON text; invalid UTF-8 in its texts is replaced rather than refused. Empty
// (with an error line) only if the record's own to_json throws.
template <class T>
std::string WriteRecord(const T& record) {
    try {
        return nlohmann::json(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& error) {
        json_record_detail::ReportUnwritable(json_record_detail::ReasonOf(error));
    }
    return {};
}

}  // namespace engine

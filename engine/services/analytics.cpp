/*
 * Writes each event as one line of JSON to a file that stays open from Initialize until
 * destruction. Event builds the complete line in memory, takes its time from the injected clock,
 * then writes and flushes it. The open file handle alone marks the service as initialised, so a
 * failed open leaves every later event dropped.
 */
#include "engine/services/analytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path dataDir, const IClock& clock)
    : path_(std::move(dataDir) / FileName), clock_(clock) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (file_) std::fclose(file_);
}

void JsonLinesAnalytics::Initialize() {
    // A repeated call keeps the open file; opening it again would leak the first handle.
    if (file_) return;
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    // Append mode keeps the lines of earlier runs. A directory that could not be created shows up
    // here as a failed open.
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) Log::Error("Analytics: cannot open {} for writing; events are not recorded", path_.string());
}

void JsonLinesAnalytics::Event(std::string_view name, const EventParams& params) {
    if (!file_) {
        if (!faultReported_)
            Log::Warning("Analytics: event {} before the service is initialised; dropped", name);
        faultReported_ = true;
        return;
    }
    nlohmann::json line = {
        {"time", clock_.NowUtc().ToIsoString()}, {"name", name}, {"params", nlohmann::json::object()}};
    for (const auto& entry : params) {
        // A plain pair rather than a structured binding: clang 14 cannot capture bindings in a lambda.
        nlohmann::json& slot = line["params"][entry.first];
        std::visit([&slot](const auto& v) { slot = v; }, entry.second);
    }
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default one would throw. Line
    // breaks inside strings are escaped, so one event stays one line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    // fwrite may only fill the buffer; a full disk often shows up first in fflush, so both are
    // checked.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        if (!faultReported_)
            Log::Error("Analytics: cannot write to {}; events are being lost", path_.string());
        faultReported_ = true;
    }
}

}  // namespace engine

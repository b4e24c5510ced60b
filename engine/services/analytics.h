// The analytics service: progression events (start, complete, fail of a level) and named events.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/clock.h"
#include "engine/services/event_params.h"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
std::string_view ProgressionStatusName(ProgressionStatus status);  // "start", "complete", "fail"

// A progression event is the named event "progression" with the parameters "status" and "level".
class IAnalytics {
public:
    static constexpr std::string_view ProgressionEventName = "progression";

    virtual ~IAnalytics() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Event(std::string_view name, const EventParams& params = {}) = 0;
    void ProgressionEvent(ProgressionStatus status, std::string_view level) {
        Event(ProgressionEventName,
              {{"status", std::string(ProgressionStatusName(status))}, {"level", std::string(level)}});
    }
};

// Appends one JSON object per line to <data dir>/analytics.jsonl:
// {"time":"2026-12-22T22:15:00.000Z","name":"progression","params":{"level":"0","status":"start"}}
// Each line is written whole and flushed, so a crash loses at most the line being written. Events before
// Initialize are dropped with a warning.
class JsonLinesAnalytics final : public IAnalytics {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";

    JsonLinesAnalytics(std::filesystem::path dataDir, const IClock& clock);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void Initialize() override;
    bool IsInitialized() const override { return file_ != nullptr; }
    void Event(std::string_view name, const EventParams& params = {}) override;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    const IClock& clock_;
    std::FILE* file_ = nullptr;
    bool faultReported_ = false;
};

// Keeps the events for tests to read.
class RecordingAnalytics final : public IAnalytics {
public:
    struct Recorded {
        std::string name;
        EventParams params;
    };
    void Initialize() override { initialized_ = true; }
    bool IsInitialized() const override { return initialized_; }
    void Event(std::string_view name, const EventParams& params = {}) override {
        events_.push_back({std::string(name), params});
    }
    const std::vector<Recorded>& Events() const { return events_; }

private:
    bool initialized_ = false;
    std::vector<Recorded> events_;
};

}  // namespace engine

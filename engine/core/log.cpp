/*
 * Sends each log line to a coloured stderr logger and then to every live capture. A capture owns
 * its sink, while the global list holds only weak pointers, so registration alone does not keep a
 * sink alive. Writing locks the list mutex first and a sink's mutex second; queries on a capture
 * lock only the sink's mutex, so the two are never taken in the opposite order.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the three enumerators, which is then logged as info.
    return spdlog::level::info;
}

struct Console {
    std::shared_ptr<spdlog::logger> logger;
    bool enabled = true;
    Console() {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("cogstorm", sink);
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger->set_level(spdlog::level::info);
    }
};

// Built on the first call, so code that logs during static initialisation already finds a working
// logger.
Console& TheConsole() {
    static Console console;
    return console;
}

std::mutex& CaptureMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

struct LogCapture::Sink {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

namespace {
std::vector<std::weak_ptr<LogCapture::Sink>>& Captures() {
    static std::vector<std::weak_ptr<LogCapture::Sink>> list;
    return list;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    Console& console = TheConsole();
    // The message is an argument to "{}", so braces in its text are printed, not parsed as a
    // format. With the console off, captures still receive the line.
    if (console.enabled) console.logger->log(ToSpd(level), "{}", message);
    std::lock_guard lock(CaptureMutex());
    for (auto& weak : Captures()) {
        // An expired entry is skipped; a successful lock() keeps the sink alive until the line is
        // stored.
        if (auto sink = weak.lock()) {
            std::lock_guard sinkLock(sink->mutex);
            sink->lines.push_back({level, std::string(message)});
        }
    }
}

void Log::SetConsoleEnabled(bool enabled) {
    TheConsole().enabled = enabled;
}

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    std::lock_guard lock(CaptureMutex());
    Captures().push_back(sink_);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(CaptureMutex());
    auto& list = Captures();
    // sink_ is still held while the destructor body runs, so this capture's own entry locks and
    // matches by pointer. Entries whose sink has already gone are dropped in the same pass.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::weak_ptr<Sink>& w) {
                                  auto s = w.lock();
                                  return !s || s == sink_;
                              }),
               list.end());
}

// Returns a copy made under the lock, so later writes do not change what the caller holds.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(sink_->mutex);
    return sink_->lines;
}

// The text must equal the whole line: "disk" does not match a line "disk full", though
// ContainsText finds it.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(sink_->mutex);
    return std::any_of(sink_->lines.begin(), sink_->lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

bool LogCapture::ContainsText(std::string_view text) const {
    std::lock_guard lock(sink_->mutex);
    return std::any_of(sink_->lines.begin(), sink_->lines.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(sink_->mutex);
    return static_cast<std::size_t>(std::count_if(sink_->lines.begin(), sink_->lines.end(),
                                                  [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(sink_->mutex);
    sink_->lines.clear();
}

}  // namespace engine

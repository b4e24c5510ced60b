/*
 * Drives two analytics sinks: one appends each event as a line of JSON to analytics.jsonl in a
 * chosen folder, the other keeps events in memory. The fixture gives each test its own folder and
 * a clock moved by hand, so the timestamps in the file can be compared exactly. A sink has to be
 * initialised before it accepts events; the failure tests check what is logged when that step is
 * skipped or cannot succeed.
 */
#include "engine/services/analytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/store/temp_dir.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::JsonLinesAnalytics;
using engine::LogCapture;
using engine::LogLevel;
using engine::ProgressionStatus;
using engine::SettableClock;

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    engine::testing::TempDir dir;
    SettableClock clock{DateTime::FromParts(2026, 12, 22, 22, 15, 0, DateTimeKind::Utc)};
};

TEST_F(AnalyticsTest, WritesOneJsonObjectPerEvent) {
    {
        // The inner block destroys the sink before the file is read, so the checks do not depend
        // on when it flushes.
        JsonLinesAnalytics analytics(dir / "data", clock);
        analytics.Initialize();
        analytics.ProgressionEvent(ProgressionStatus::Start, "0");
        // The clock is read per event: 22:15:00 plus 90.25 s gives the 22:16:30.250 expected for
        // the second line.
        clock.AdvanceSeconds(90.25);
        analytics.Event("ad_watched", {{"level", 1}, {"placement", "Revive"}, {"multiplier", 1.5}});
        analytics.ProgressionEvent(ProgressionStatus::Complete, "0");
        analytics.ProgressionEvent(ProgressionStatus::Fail, "1");
        EXPECT_EQ(analytics.Path(), dir / "data/analytics.jsonl");
    }
    const std::vector<std::string> lines = ReadLines(dir / "data/analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    // Compared as raw text, which pins key order, spacing and the millisecond format; the other
    // lines are parsed, so order does not matter there.
    EXPECT_EQ(
        lines[0],
        R"({"name":"progression","params":{"level":"0","status":"start"},"time":"2026-12-22T22:15:00.000Z"})");
    const nlohmann::json watched = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(watched["time"], "2026-12-22T22:16:30.250Z");
    EXPECT_EQ(watched["name"], "ad_watched");
    EXPECT_EQ(watched["params"],
              (nlohmann::json{{"level", 1}, {"placement", "Revive"}, {"multiplier", 1.5}}));
    EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["status"], "complete");
    EXPECT_EQ(nlohmann::json::parse(lines[3])["params"],
              (nlohmann::json{{"level", "1"}, {"status", "fail"}}));
}

TEST_F(AnalyticsTest, AppendsAcrossRuns) {
    // Each pass builds a new sink on the same folder, so two lines at the end show that the second
    // run appended and did not truncate.
    for (const char* level : {"0", "1"}) {
        JsonLinesAnalytics analytics(dir.Path(), clock);
        analytics.Initialize();
        analytics.Initialize();  // a second call changes nothing
        analytics.ProgressionEvent(ProgressionStatus::Start, level);
    }
    const auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["params"]["level"], "1");
}

TEST_F(AnalyticsTest, EventsBeforeInitialisationAreDroppedWithOneWarning) {
    LogCapture log;
    JsonLinesAnalytics analytics(dir.Path(), clock);
    analytics.ProgressionEvent(ProgressionStatus::Start, "0");
    analytics.Event("win");
    EXPECT_FALSE(analytics.IsInitialized());
    // Two events were dropped, but only the first drop warns.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, AnUnwritableFolderIsLoggedAndEventsAreDropped) {
    // A regular file stands where a parent folder is needed, so creating "file/data" fails
    // whatever the user's permissions.
    std::ofstream(dir / "file") << "x";
    LogCapture log;
    JsonLinesAnalytics analytics(dir / "file/data", clock);
    analytics.Initialize();
    analytics.Event("win");
    EXPECT_FALSE(analytics.IsInitialized());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(RecordingAnalyticsTest, KeepsProgressionEventsInTheSameShape) {
    engine::RecordingAnalytics analytics;
    analytics.Initialize();
    analytics.ProgressionEvent(ProgressionStatus::Complete, "4");
    ASSERT_EQ(analytics.Events().size(), 1u);
    EXPECT_EQ(analytics.Events()[0].name, "progression");
    // std::get throws if the parameter holds another type, so this also checks that it is stored
    // as text.
    EXPECT_EQ(std::get<std::string>(analytics.Events()[0].params.at("status")), "complete");
    EXPECT_EQ(std::get<std::string>(analytics.Events()[0].params.at("level")), "4");
}

}  // namespace

#include "engine/store/json_record.h"
#include "tests/engine/store/saved_run_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::ReadRecord;
using engine::WriteRecord;

using engine::testing::Position;
using engine::testing::SavedRun;

TEST(JsonRecordTest, WrittenRecordsReadBackEqual) {
    const SavedRun run{4, 1250, {-1.5f, 2.25f, 0.1f}, {3, -7}};
    const std::string text = WriteRecord(run);
    EXPECT_EQ(
        text,
        R"({"cardStates":[3,-7],"coins":1250,"playerPosition":{"x":-1.5,"y":2.25,"z":0.10000000149011612},)"
        R"("waveIndex":4})");
    LogCapture log;
    EXPECT_EQ(ReadRecord<SavedRun>(text, "saved run"), run);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(JsonRecordTest, AcceptsIntegersForFloatsAndIgnoresUnknownMembers) {
    const auto run = ReadRecord<SavedRun>(
        R"({"waveIndex":1,"coins":2,"playerPosition":{"x":3,"y":-4,"z":0},"cardStates":[],"addedLater":true})",
        "saved run");
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->playerPosition, (Position{3, -4, 0}));
}

struct BadText {
    const char* name;
    std::string text;
    const char* reasonFragment;  // the error line must say why
};

class MalformedRecordTest : public ::testing::TestWithParam<BadText> {};

TEST_P(MalformedRecordTest, ReadsAsNoRecordWithOneErrorLine) {
    LogCapture log;
    EXPECT_EQ(ReadRecord<SavedRun>(GetParam().text, "saved run"), std::nullopt);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_TRUE(lines[0].text.starts_with("Cannot read saved run: ")) << lines[0].text;
    EXPECT_NE(lines[0].text.find(GetParam().reasonFragment), std::string::npos) << lines[0].text;
}

const std::string kValid =
    R"({"waveIndex":1,"coins":2,"playerPosition":{"x":0,"y":0,"z":0},"cardStates":[]})";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecordTest,
    ::testing::Values(
        BadText{"Empty", "", "unexpected end of input"},
        BadText{"Garbage", "\x01\xfe gears!", "syntax error"},
        BadText{"Truncated", kValid.substr(0, kValid.size() / 2), "syntax error"},
        BadText{"Null", "null", "null"}, BadText{"Array", "[1,2]", "array"},
        BadText{"TextForInt", Replace(kValid, R"("coins":2)", R"("coins":"2")"), "number"},
        BadText{"MissingMember", Replace(kValid, R"("coins":2,)", ""), "coins"},
        BadText{"FractionForInt", Replace(kValid, R"("coins":2)", R"("coins":2.5)"), "'/coins'"},
        BadText{"BooleanForInt", Replace(kValid, R"("waveIndex":1)", R"("waveIndex":true)"), "'/waveIndex'"},
        BadText{"IntOutOfRange", Replace(kValid, R"("coins":2)", R"("coins":3000000000)"), "out of range"},
        BadText{"HugeExponent", Replace(kValid, R"("coins":2)", R"("coins":1e300)"), "out of range"},
        BadText{"NumberBeyondDouble", Replace(kValid, R"("coins":2)", R"("coins":1e999)"), "overflow"},
        BadText{"FloatTooLargeForFloat", Replace(kValid, R"("x":0)", R"("x":1e39)"), "out of range"},
        BadText{"TextInIntArray", Replace(kValid, R"("cardStates":[])", R"("cardStates":[1,"2"])"), "number"},
        BadText{"ObjectForArray", Replace(kValid, R"("cardStates":[])", R"("cardStates":{})"), "array"},
        BadText{"BooleanForFloat", Replace(kValid, R"("y":0)", R"("y":false)"), "'/playerPosition/y'"},
        BadText{"TrailingText", kValid + " {}", "syntax error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonRecordTest, DeeplyNestedTextIsRefusedWithoutExhaustingTheStack) {
    const int depth = 100000;
    const std::string text = std::string(depth, '[') + std::string(depth, ']');
    LogCapture log;
    EXPECT_EQ(ReadRecord<SavedRun>(text, "saved run"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(JsonRecordTest, InvalidUtf8InATextIsReplacedWhenWritten) {
    const std::string text = WriteRecord(nlohmann::json{{"name", std::string("gear\xff")}});
    EXPECT_EQ(text, "{\"name\":\"gear\xEF\xBF\xBD\"}");
}

}  // namespace

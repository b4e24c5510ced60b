/*
 * Checks how WriteRecord and ReadRecord turn a SavedRun into JSON text and back. Accepted texts
 * must survive a write and a second read unchanged, with nothing logged. Refused texts must give
 * nullopt and one error line that says what was being read and why it failed. Each test opens a
 * LogCapture before the read it judges, so the lines it counts come from that read. The
 * parameterized suites hold the tables of bad and good texts, most of the bad ones made from one
 * valid record by a single change.
 */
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

// The exact text is pinned: no spaces, and member names in alphabetical order rather than the
// order of the initializer. -1.5 and 2.25 are exact in binary, while 0.1f widened to a double
// prints as 0.10000000149011612.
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

// An unknown member is skipped without failing the read, so a text that carries extra members such
// as addedLater still loads.
TEST(JsonRecordTest, AcceptsIntegersForFloatsAndIgnoresUnknownMembers) {
    const auto run = ReadRecord<SavedRun>(
        R"({"waveIndex":1,"coins":2,"playerPosition":{"x":3,"y":-4,"z":0},"cardStates":[],"addedLater":true})",
        "saved run");
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->playerPosition, (Position{3, -4, 0}));
}

// name becomes the suffix of the test's name, so it must be unique and made of letters and digits.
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
    // Has to stop the test on a mismatch, because lines[0] is read right after.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    // The words after "Cannot read" are the second argument of ReadRecord, passed through
    // unchanged.
    EXPECT_TRUE(lines[0].text.starts_with("Cannot read saved run: ")) << lines[0].text;
    EXPECT_NE(lines[0].text.find(GetParam().reasonFragment), std::string::npos) << lines[0].text;
}

const std::string kValid =
    R"({"waveIndex":1,"coins":2,"playerPosition":{"x":0,"y":0,"z":0},"cardStates":[]})";

// Changes the first match only. from must occur in text: find would otherwise return npos and
// replace would throw std::out_of_range.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// The number cases step over one limit at a time: 3000000000 exceeds the 32-bit maximum
// 2147483647, 1e39 fits a double but not a float (about 3.4e38), and 1e999 fits not even a double.
// MissingMember removes the comma too, so the text stays valid JSON and only the absent member can
// be the reason.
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

// The brackets are balanced, so nothing but the depth and the missing object is wrong. The second
// round puts a number at the innermost level.
TEST(JsonRecordTest, DeeplyNestedTextIsRefusedWithoutExhaustingTheStack) {
    const int depth = 100000;
    for (const char* inner : {"", "1e300"}) {
        const std::string text = std::string(depth, '[') + inner + std::string(depth, ']');
        LogCapture log;
        EXPECT_EQ(ReadRecord<SavedRun>(text, "saved run"), std::nullopt);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

// The byte 0xFF cannot occur in UTF-8. It comes out as EF BF BD, the replacement character U+FFFD,
// instead of making the write fail.
TEST(JsonRecordTest, InvalidUtf8InATextIsReplacedWhenWritten) {
    const std::string text = WriteRecord(nlohmann::json{{"name", std::string("gear\xff")}});
    EXPECT_EQ(text, "{\"name\":\"gear\xEF\xBF\xBD\"}");
}

// Whatever reads as a record writes back as text that reads as the same record. Float members take
// numbers of any size a float holds, however they are written; integers beyond 32 bits stay refused.
class RoundTripTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RoundTripTest, WhatIsReadIsWrittenBackAndReadAgain) {
    // Spans both reads, so a complaint about the rewritten text fails the test too.
    LogCapture log;
    const auto run = ReadRecord<SavedRun>(GetParam(), "saved run");
    ASSERT_TRUE(run.has_value()) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    const std::string written = WriteRecord(*run);
    EXPECT_EQ(ReadRecord<SavedRun>(written, "saved run"), run) << written;
    EXPECT_TRUE(log.Lines().empty());
}

// Floats near 5.5e9 lie 512 apart, so 5555555553 becomes 10850694 * 512 = 5555555328. The third
// text holds the largest float and a value that rounds to the smallest subnormal one, the fourth
// both ends of the 32-bit range.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTripTest,
    ::testing::Values(
        // An integer literal beyond 2^31 in a float member is written back as 5555555328.0.
        R"({"waveIndex":1,"coins":2,"playerPosition":{"x":0,"y":0,"z":5555555553},"cardStates":[]})",
        R"({"waveIndex":1,"coins":2,"playerPosition":{"x":5555555328.0,"y":-2147483648.0,"z":1e30},"cardStates":[]})",
        R"({"waveIndex":0,"coins":0,"playerPosition":{"x":3.4028234663852886e38,"y":-1e-45,"z":2147483647},"cardStates":[]})",
        R"({"waveIndex":-2147483648,"coins":2147483647,"playerPosition":{"x":0.1,"y":0,"z":0},"cardStates":[-1,2]})"));

// The same 5e9 is fine for the float x and refused in the int array. The path in the message
// counts elements from 0, so /cardStates/1 is the second.
TEST(JsonRecordTest, NumbersTooWideForAnIntegerAreStillRefusedThere) {
    LogCapture log;
    EXPECT_EQ(ReadRecord<SavedRun>(
                  R"({"waveIndex":1,"coins":2,"playerPosition":{"x":5e9,"y":0,"z":0},"cardStates":[1,5e9]})",
                  "saved run"),
              std::nullopt);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("'/cardStates/1' is out of range"), std::string::npos)
        << log.Lines()[0].text;
}

TEST(JsonRecordTest, AnErrorLineQuotesOnlyAnExcerptOfAHugeToken) {
    const std::size_t huge = 1024 * 1024;
    // An unclosed text, a number too long for any type, and a text whose cut falls inside a two-byte
    // character (the token starts with its quote: 1 + 38 bytes, then the character).
    for (const std::string& text :
         {R"({"waveIndex":")" + std::string(huge, 'a'), R"({"coins":)" + std::string(huge, '9') + "}",
          "\"" + std::string(38, 'a') + "\xc3\xa9" + std::string(huge, 'a')}) {
        LogCapture log;
        EXPECT_EQ(ReadRecord<SavedRun>(text, "saved run"), std::nullopt);
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string line = log.Lines()[0].text;
        EXPECT_LT(line.size(), 200u) << line;
        EXPECT_NE(line.find("...'"), std::string::npos) << line;
        // In the third text a cut after 40 bytes would keep \xc3 and drop \xa9, leaving half a
        // character before the dots.
        EXPECT_EQ(line.find("\xc3..."), std::string::npos) << "cut inside a character";
    }
}

}  // namespace

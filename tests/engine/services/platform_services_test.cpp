/*
 * Checks the haptics service that logs its pattern and the rules for opening web pages. A page
 * address passes IsWebAddress before an opener accepts it, and a refusal returns false with one
 * warning.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/services/haptics.h"
#include "engine/services/web_page.h"

namespace {

using engine::HapticKind;
using engine::LogCapture;
using engine::LogLevel;

TEST(HapticsTest, TheDesktopServiceLogsThePattern) {
    LogCapture log;
    engine::HapticsService haptics;
    haptics.Play(HapticKind::Success);
    // None adds no line, so the expected log holds the Success entry alone.
    haptics.Play(HapticKind::None);
    EXPECT_EQ(
        log.Lines(),
        (std::vector<engine::LogLine>{{LogLevel::Info, "Haptics: Success (on 20 ms, off 60 ms, on 40 ms)"}}));
    // The loop relies on None having the highest value in the enum. Patterns alternate on and off
    // starting with on, as in 20, 60, 40, so an odd length means the last entry is on.
    for (int kind = 0; kind < static_cast<int>(HapticKind::None); ++kind) {
        EXPECT_EQ(engine::HapticPattern(static_cast<HapticKind>(kind)).size() % 2, 1u) << kind;  // ends "on"
    }
}

TEST(WebPageTest, OnlyWebAddressesReachTheBackend) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // The scheme matches in any letter case, a host must follow the slashes, and blanks or line
    // breaks are refused.
    const Case cases[] = {
        {"https://cogstorm.example/privacy", true},
        {"http://cogstorm.example", true},
        {"HTTPS://COGSTORM.EXAMPLE/terms?lang=en#top", true},
        {"", false},
        {"cogstorm.example/privacy", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://cogstorm.example/a b", false},
        {"https://cogstorm.example/\n; rm -rf ~", false},
        {"xdg-open https://cogstorm.example", false},
    };
    // Shared by all cases, so Opened() must end up holding exactly the accepted addresses, in
    // order.
    engine::RecordingWebPageOpener opener;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(engine::IsWebAddress(c.url), c.accepted) << c.url;
        EXPECT_EQ(opener.Open(c.url), c.accepted) << c.url;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.accepted ? 0u : 1u) << c.url;
        if (c.accepted) expected.push_back(c.url);
    }
    EXPECT_EQ(opener.Opened(), expected);
}

TEST(WebPageTest, TheHeadlessOpenerOpensNothing) {
    LogCapture log;
    engine::NullWebPageOpener opener;
    // Even an accepted address returns false here, noted as information and not as a warning.
    EXPECT_FALSE(opener.Open("https://cogstorm.example/privacy"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Info, "WebPage: no browser in this mode; not opening https://cogstorm.example/privacy"));
}

}  // namespace

/*
 * Checks how settings are gathered from settings.json files and COGSTORM_ environment variables.
 * Folders are read in order with later ones winning key by key, and a non-empty variable beats
 * them all at the moment a value is read. LoadFile hands its failure text back to the caller,
 * while Load logs it and carries on with defaults. A refused file changes nothing, and the message
 * names the file without quoting its contents, since it may hold a key.
 */
#include "engine/services/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"
#include "tests/engine/store/temp_dir.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Settings;

// Not a real key: what a deployment would put in its settings file.
constexpr const char* kFileKey = "0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f6071";
// Differs from kFileKey, so a check can tell which source supplied the value.
constexpr const char* kEnvironmentKey = "ffeeddccbbaa99887766554433221100ffeeddccbbaa9988";

class SettingsTest : public ::testing::Test {
protected:
    // Variables belong to the whole process, so they are cleared before each test, and again
    // afterwards through TearDown. A test that sets another variable needs its name in this list.
    void SetUp() override {
        for (const char* name : {"COGSTORM_AD_APP_KEY", "COGSTORM_PRIVACY_POLICY_URL"}) unsetenv(name);
    }
    void TearDown() override { SetUp(); }
    // Replaces the whole file; the temporary stream closes at the end of the statement, so the
    // text is written before the next load.
    void WriteFile(const std::string& text) { std::ofstream(dir / "settings.json") << text; }

    engine::testing::TempDir dir;
};

TEST_F(SettingsTest, ReadsTheFileAndTheEnvironmentWins) {
    WriteFile(std::string(R"({"adAppKey": ")") + kFileKey +
              R"(", "privacyPolicyUrl": "https://cogstorm.example/privacy"})");
    const Settings settings = Settings::Load(dir.Path());
    EXPECT_EQ(settings.AdAppKey(), kFileKey);
    EXPECT_EQ(settings.PrivacyPolicyUrl(), "https://cogstorm.example/privacy");
    EXPECT_EQ(settings.TermsOfUseUrl(), "");
    EXPECT_EQ(settings.Get("absent", "fallback"), "fallback");

    // Set after loading, yet the same const object returns it: the environment is consulted on
    // each read, not copied by Load.
    setenv("COGSTORM_AD_APP_KEY", kEnvironmentKey, 1);
    EXPECT_EQ(settings.AdAppKey(), kEnvironmentKey);
    setenv("COGSTORM_AD_APP_KEY", "", 1);  // set but empty: not an override
    EXPECT_EQ(settings.AdAppKey(), kFileKey);
}

TEST_F(SettingsTest, LaterFoldersOverrideEarlierOnesAndTheEnvironmentOverridesAll) {
    engine::testing::TempDir shipped;
    std::ofstream(shipped / "settings.json")
        << R"({"adAppKey": "shipped", "termsOfUseUrl": "https://cogstorm.example/terms"})";
    WriteFile(R"({"adAppKey": "player"})");
    // The trailing empty path stands for a folder that is not there and must not disturb the
    // merged layers.
    Settings settings = Settings::LoadLayered({shipped.Path(), dir.Path(), std::filesystem::path()});
    EXPECT_EQ(settings.AdAppKey(), "player");
    EXPECT_EQ(settings.TermsOfUseUrl(), "https://cogstorm.example/terms") << "kept from the shipped layer";
    setenv("COGSTORM_AD_APP_KEY", kEnvironmentKey, 1);
    EXPECT_EQ(settings.AdAppKey(), kEnvironmentKey);
}

TEST_F(SettingsTest, NoFileMeansDefaultsQuietly) {
    LogCapture log;
    const Settings settings = Settings::Load(dir.Path());
    EXPECT_EQ(settings.AdAppKey(), "");
    EXPECT_FALSE(settings.Has(Settings::AdAppKeyName));
    EXPECT_TRUE(log.Lines().empty());
    setenv("COGSTORM_PRIVACY_POLICY_URL", "https://cogstorm.example/p", 1);
    // The variable alone makes a setting present, even though no file exists.
    EXPECT_TRUE(settings.Has(Settings::PrivacyPolicyUrlName));
}

TEST_F(SettingsTest, AMalformedFileIsLoggedWithoutQuotingIt) {
    // The first text lacks its closing brace, the second has a stray string, and the third is
    // valid JSON but an array. Each contains the key, so an error that echoed the input would put
    // it in the log.
    for (const std::string& text :
         {std::string(R"({"adAppKey": ")") + kFileKey + "\"",
          std::string(R"({"adAppKey": ")") + kFileKey + R"(" "x"})", std::string("[\"") + kFileKey + "\"]"}) {
        WriteFile(text);
        LogCapture log;
        const Settings settings = Settings::Load(dir.Path());
        EXPECT_EQ(settings.AdAppKey(), "");
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << text;
        EXPECT_TRUE(log.ContainsText((dir / "settings.json").string()));
        EXPECT_FALSE(log.ContainsText(kFileKey));
    }
}

TEST_F(SettingsTest, ARefusedFileNamesTheFieldAndWhyAndLeavesEverySettingUnset) {
    struct Case {
        std::string text, line;  // line: after "Settings: <file>: "
    };
    const Case cases[] = {
        {R"({"adAppKey": 12345})", "field 'adAppKey': expected a text, found a number"},
        {R"({"termsOfUseUrl": {"nested": 1}})", "field 'termsOfUseUrl': expected a text, found an object"},
        {R"({"adAppKey": true})", "field 'adAppKey': expected a text, found a boolean"},
        {R"({"adAppKey": null})", "field 'adAppKey': expected a text, found null"},
        {R"({"retries": "3"})", "field 'retries': unknown setting"},
        {"", "empty file"},
        {" \n\t ", "empty file"},
        {"[1, 2]", "expected an object of settings, found an array"},
        {"\"just text\"", "expected an object of settings, found a text"},
        {R"({"adAppKey": "x")", "malformed JSON (at byte "},  // the position only: no quoted text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(c.text);
        Settings settings;
        // Set beforehand to show that a refusal leaves existing values alone.
        settings.Set("termsOfUseUrl", "kept");
        std::string line;
        EXPECT_FALSE(Settings::LoadFile(dir.Path(), settings, line));
        const std::string expected = "Settings: " + (dir / "settings.json").string() + ": " + c.line;
        // Only the beginning is compared, because the malformed JSON message goes on with a byte
        // position that the table leaves out.
        EXPECT_EQ(line.substr(0, expected.size()), expected);
        EXPECT_EQ(line.find("just text"), std::string::npos);
        EXPECT_EQ(settings.TermsOfUseUrl(), "kept") << "a refused file changes nothing";
        LogCapture log;
        // The same file through Load starts from empty settings, so the value is unset and the
        // refusal becomes one logged error.
        EXPECT_EQ(Settings::Load(dir.Path()).TermsOfUseUrl(), "");
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

TEST_F(SettingsTest, AByteOrderMarkIsReadAndFilesThatAreNoneOrTooLargeAreRefused) {
    // The three leading bytes are the UTF-8 byte order mark, which must be skipped before parsing.
    WriteFile("\xEF\xBB\xBF{\"privacyPolicyUrl\": \"https://cogstorm.example/p\"}");
    Settings settings;
    std::string line;
    ASSERT_TRUE(Settings::LoadFile(dir.Path(), settings, line)) << line;
    EXPECT_EQ(settings.PrivacyPolicyUrl(), "https://cogstorm.example/p");

    // The file has to go first, as create_directory does not replace a regular file with a folder.
    std::filesystem::remove(dir / "settings.json");
    std::filesystem::create_directory(dir / "settings.json");
    EXPECT_FALSE(Settings::LoadFile(dir.Path(), settings, line));
    EXPECT_EQ(line, "Settings: " + (dir / "settings.json").string() + ": is a folder, not a regular file");
    std::filesystem::remove(dir / "settings.json");

    // One byte over the limit: refused by its size alone (the text is valid JSON).
    std::string big = "{\"termsOfUseUrl\": \"";
    // The opening text is 19 bytes and the ending 2, so the filler of limit minus 20 bytes brings
    // the total to limit plus 1.
    big += std::string(engine::kMaxConfigFileBytes - big.size() - 2 + 1, 'a');
    big += "\"}";
    WriteFile(big);
    EXPECT_FALSE(Settings::LoadFile(dir.Path(), settings, line));
    EXPECT_EQ(line, "Settings: " + (dir / "settings.json").string() + ": is " +
                        std::to_string(engine::kMaxConfigFileBytes + 1) + " bytes, more than the limit of " +
                        std::to_string(engine::kMaxConfigFileBytes));
    // The last two bytes are the closing quote and brace, so the third from the end is filler and
    // the JSON stays valid.
    big.erase(big.size() - 3, 1);  // exactly at the limit: read
    WriteFile(big);
    EXPECT_TRUE(Settings::LoadFile(dir.Path(), settings, line)) << line;

    std::filesystem::remove(dir / "settings.json");
    // True means "not refused" here, not that anything was read.
    EXPECT_TRUE(Settings::LoadFile(dir.Path(), settings, line)) << "no file is no fault";
}

TEST(SettingsNameTest, EnvironmentNamesAreUpperSnakeCase) {
    EXPECT_EQ(Settings::EnvironmentName("adAppKey"), "COGSTORM_AD_APP_KEY");
    EXPECT_EQ(Settings::EnvironmentName("privacyPolicyUrl"), "COGSTORM_PRIVACY_POLICY_URL");
    EXPECT_EQ(Settings::EnvironmentName("termsOfUseUrl"), "COGSTORM_TERMS_OF_USE_URL");
    // An underscore goes in where a capital follows a small letter, so a run of capitals stays
    // together, even before "Base"; a dot becomes an underscore as well.
    EXPECT_EQ(Settings::EnvironmentName("URLBase"), "COGSTORM_URLBASE");
    EXPECT_EQ(Settings::EnvironmentName("a.b"), "COGSTORM_A_B");
}

}  // namespace

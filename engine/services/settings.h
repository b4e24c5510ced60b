// Deployment settings (the ad application key, the privacy and terms pages): settings.json in the data
// folder, each value overridable by an environment variable; and the file rules that every authored
// JSON file of the game shares (ReadConfigFile).
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// One authored file read as text: it must be a regular file of at most `maxBytes` (checked before a
// byte is read), and a leading UTF-8 byte-order mark is dropped.
struct ConfigFileText {
    enum class State { Read, Missing, Fault };
    State state = State::Missing;
    std::string text;
    std::string why;  // for Missing and Fault: what is wrong, e.g. "is not a regular file"
};
inline constexpr std::uintmax_t kMaxConfigFileBytes = 4u * 1024u * 1024u;
ConfigFileText ReadConfigFile(const std::filesystem::path& file,
                              std::uintmax_t maxBytes = kMaxConfigFileBytes);
// JSON text to a document; false with `why` set ("empty file", "malformed JSON at byte N").
bool ParseConfigJson(std::string_view text, nlohmann::json& out, std::string& why);

// Values are texts. A setting named "adAppKey" is overridden by COGSTORM_AD_APP_KEY when that variable
// is set and not empty. Values are never logged: the application key is one of them.
class Settings {
public:
    static constexpr std::string_view AdAppKeyName = "adAppKey";
    static constexpr std::string_view PrivacyPolicyUrlName = "privacyPolicyUrl";
    static constexpr std::string_view TermsOfUseUrlName = "termsOfUseUrl";
    // "1" or "true": the local ad service never fills a request, as on a phone without network.
    static constexpr std::string_view AdNoFillName = "adNoFill";
    static constexpr std::string_view FileName = "settings.json";

    Settings() = default;  // no file: every value is its default unless the environment sets it

    // The settings file's text. It is an object of the known settings, each a text and each optional;
    // anything else (an unknown name, a value that is no text, an empty or malformed file) is refused with
    // `field` (empty for the whole file) and `why` set, and `out` is left as it was.
    static bool Parse(std::string_view text, Settings& out, std::string& field, std::string& why);
    // <dir>/settings.json. A missing file is no fault (true, nothing read); any other fault is false
    // with `faultLine`: "Settings: <file>: field '<field>': <why>" or "Settings: <file>: <why>".
    static bool LoadFile(const std::filesystem::path& dir, Settings& out, std::string& faultLine);

    // For callers that go on without settings: a faulty file is logged (its one line) and read as empty.
    static Settings Load(const std::filesystem::path& dataDir);
    // Settings files of several folders, each later one overriding the earlier ones (the shipped
    // deployment defaults first, then the player's data folder); the environment overrides them all.
    static Settings LoadLayered(std::initializer_list<std::filesystem::path> folders);

    std::string Get(std::string_view name, std::string_view defaultValue = {}) const;
    bool Has(std::string_view name) const;
    void Set(std::string_view name, std::string_view value);  // tests and command-line overrides

    // Empty when not set: the callers then switch the feature off.
    std::string AdAppKey() const { return Get(AdAppKeyName); }
    std::string PrivacyPolicyUrl() const { return Get(PrivacyPolicyUrlName); }
    std::string TermsOfUseUrl() const { return Get(TermsOfUseUrlName); }
    bool AdNoFill() const {
        const std::string value = Get(AdNoFillName);
        return value == "1" || value == "true";
    }

    // "adAppKey" -> "COGSTORM_AD_APP_KEY".
    static std::string EnvironmentName(std::string_view name);

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine

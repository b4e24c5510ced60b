// Deployment settings (the ad application key, the privacy and terms pages): settings.json in the data
// folder, each value overridable by an environment variable.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Values are texts. A setting named "adAppKey" is overridden by COGSTORM_AD_APP_KEY when that variable
// is set and not empty. Values are never logged: the application key is one of them.
class Settings {
public:
    static constexpr std::string_view AdAppKeyName = "adAppKey";
    static constexpr std::string_view PrivacyPolicyUrlName = "privacyPolicyUrl";
    static constexpr std::string_view TermsOfUseUrlName = "termsOfUseUrl";
    static constexpr std::string_view FileName = "settings.json";

    Settings() = default;  // no file: every value is its default unless the environment sets it
    // A missing file is no fault; a malformed one is logged and read as empty. Text, number and
    // boolean members are taken (as text); other members are logged and skipped.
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

    // "adAppKey" -> "COGSTORM_AD_APP_KEY".
    static std::string EnvironmentName(std::string_view name);

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine

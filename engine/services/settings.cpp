#include "engine/services/settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

Settings Settings::Load(const std::filesystem::path& dataDir) {
    Settings settings;
    const std::filesystem::path path = dataDir / FileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return settings;

    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& error) {
        // Only the position: the library's message quotes the text it read, which may be the key.
        Log::Error("Settings: {} is not valid JSON (at byte {}); using the defaults", path.string(),
                   error.byte);
        return settings;
    }
    if (!root.is_object()) {
        Log::Error("Settings: {} is not a JSON object of settings; using the defaults", path.string());
        return settings;
    }
    for (const auto& [name, value] : root.items()) {
        if (value.is_string()) {
            settings.values_[name] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            settings.values_[name] = value.dump();
        } else {
            Log::Warning("Settings: '{}' in {} is not a text; skipped", name, path.string());
        }
    }
    return settings;
}

Settings Settings::LoadLayered(std::initializer_list<std::filesystem::path> folders) {
    Settings merged;
    for (const auto& folder : folders) {
        if (folder.empty()) continue;
        Settings layer = Load(folder);
        for (auto& [name, value] : layer.values_) merged.values_[name] = std::move(value);
    }
    return merged;
}

std::string Settings::Get(std::string_view name, std::string_view defaultValue) const {
    const std::string variable = EnvironmentName(name);
    if (const char* fromEnvironment = std::getenv(variable.c_str()); fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    const auto it = values_.find(name);
    return it != values_.end() ? it->second : std::string(defaultValue);
}

bool Settings::Has(std::string_view name) const {
    const std::string variable = EnvironmentName(name);
    const char* fromEnvironment = std::getenv(variable.c_str());
    return (fromEnvironment && *fromEnvironment) || values_.find(name) != values_.end();
}

void Settings::Set(std::string_view name, std::string_view value) {
    values_[std::string(name)] = value;
}

std::string Settings::EnvironmentName(std::string_view name) {
    std::string result = "COGSTORM_";
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (std::isupper(c) && i > 0 && !std::isupper(static_cast<unsigned char>(name[i - 1]))) result += '_';
        result += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    }
    return result;
}

}  // namespace engine

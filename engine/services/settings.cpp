/*
 * Reads settings.json strictly and answers lookups with the environment taking precedence. The
 * text goes from ReadConfigFile through ParseConfigJson to Settings::Parse, and each stage reports
 * a fault as a reason that LoadFile joins into one line. Load logs that line and falls back to
 * empty settings, while LoadLayered merges the results folder by folder. Get and Has consult the
 * environment at each call, so neither a file nor Set can hide a variable.
 */
#include "engine/services/settings.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

// Parse refuses a whole file over one name outside this list, so a new setting must be added here
// as well as in the header.
constexpr std::array<std::string_view, 4> kKnownSettings{Settings::AdAppKeyName,
                                                         Settings::PrivacyPolicyUrlName,
                                                         Settings::TermsOfUseUrlName, Settings::AdNoFillName};

// Which JSON kind a value is, without quoting it: a settings value may be the application key.
std::string KindOf(const nlohmann::json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "a text";
}

}  // namespace

ConfigFileText ReadConfigFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    ConfigFileText result;
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        result.why = "missing file";
        return result;
    }
    // Past this point the file exists, so the early returns below all report Fault; only the end
    // of the function turns it into Read.
    result.state = ConfigFileText::State::Fault;
    if (!std::filesystem::is_regular_file(status)) {
        result.why = std::filesystem::is_directory(status) ? "is a folder, not a regular file"
                                                           : "is not a regular file";
        return result;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        result.why = "cannot be read (" + ec.message() + ")";
        return result;
    }
    // Refused before anything is read: a huge file would cost memory and time for nothing.
    if (size > maxBytes) {
        result.why =
            "is " + std::to_string(size) + " bytes, more than the limit of " + std::to_string(maxBytes);
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.why = "cannot be opened";
        return result;
    }
    std::string text;
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A short count means that reading failed or the file shrank after its size was taken. An
    // empty file passes with zero bytes and is left to ParseConfigJson.
    if (in.gcount() != static_cast<std::streamsize>(size) || in.bad()) {
        result.why = "cannot be read";
        return result;
    }
    // The file may have grown since its size was taken; what lies beyond is never read.
    if (in.peek() != std::char_traits<char>::eof()) {
        result.why = "changed while it was read";
        return result;
    }
    // Dropped last, because the sizes compared above count the mark. A file of just these three
    // bytes becomes empty text, which ParseConfigJson reports as an empty file.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    result.state = ConfigFileText::State::Read;
    result.text = std::move(text);
    return result;
}

bool ParseConfigJson(std::string_view text, nlohmann::json& out, std::string& why) {
    bool blank = true;
    for (char c : text) {
        // isspace is undefined for a negative char, which bytes from 0x80 up are where char is
        // signed.
        if (!std::isspace(static_cast<unsigned char>(c))) {
            blank = false;
            break;
        }
    }
    if (blank) {
        why = "empty file";
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // Only the position: the library's message quotes the text it read, which may be a secret.
        why = "malformed JSON (at byte " + std::to_string(error.byte) + ")";
        return false;
    } catch (const nlohmann::json::exception&) {
        why = "malformed JSON";
        return false;
    }
    return true;
}

bool Settings::Parse(std::string_view text, Settings& out, std::string& field, std::string& why) {
    field.clear();
    nlohmann::json root;
    if (!ParseConfigJson(text, root, why)) return false;
    if (!root.is_object()) {
        why = "expected an object of settings, found " + KindOf(root);
        return false;
    }
    // Collected in a local and moved to out only after the loop, so a fault in the last setting
    // does not leave half a file in out.
    Settings read;
    for (const auto& [name, value] : root.items()) {
        bool known = false;
        for (std::string_view k : kKnownSettings) known = known || k == name;
        if (!known) {
            // Cut by bytes, so a 45-byte name becomes 40 bytes plus three dots; a character split
            // by the cut is then mended by the replacement below.
            field = name.size() > 40 ? name.substr(0, 40) + "..." : name;
            // The name goes into a log line: bytes that are no UTF-8 are replaced.
            field = nlohmann::json(field).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            // dump wraps the text in quotes. This takes them off but keeps the escapes, so a line
            // break in the name stays a backslash and an n.
            field = field.substr(1, field.size() - 2);
            why = "unknown setting";
            return false;
        }
        if (!value.is_string()) {
            field = name;
            why = "expected a text, found " + KindOf(value);
            return false;
        }
        read.values_[name] = value.get<std::string>();
    }
    out = std::move(read);
    return true;
}

bool Settings::LoadFile(const std::filesystem::path& dir, Settings& out, std::string& faultLine) {
    const std::filesystem::path path = dir / FileName;
    const ConfigFileText file = ReadConfigFile(path);
    if (file.state == ConfigFileText::State::Missing) return true;
    std::string field, why = file.why;
    if (file.state == ConfigFileText::State::Read && Parse(file.text, out, field, why)) return true;
    faultLine = "Settings: " + path.string() + ": " + (field.empty() ? "" : "field '" + field + "': ") + why;
    return false;
}

Settings Settings::Load(const std::filesystem::path& dataDir) {
    Settings settings;
    std::string fault;
    if (!LoadFile(dataDir, settings, fault)) {
        Log::Error("{}; using the defaults", fault);
        return Settings{};
    }
    return settings;
}

Settings Settings::LoadLayered(std::initializer_list<std::filesystem::path> folders) {
    Settings merged;
    for (const auto& folder : folders) {
        // An empty path would make LoadFile look for settings.json in the working directory.
        if (folder.empty()) continue;
        Settings layer = Load(folder);
        // Merging is by name: with a and b in the first folder and b in the second, a survives and
        // b is replaced. A faulty file gives an empty layer and so changes nothing.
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
        // An underscore goes in only where a capital follows something that is not one. For
        // adAppKey that is before A and K, giving AD_APP_KEY after the prefix, while a run such as
        // URL stays together.
        if (std::isupper(c) && i > 0 && !std::isupper(static_cast<unsigned char>(name[i - 1]))) result += '_';
        result += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    }
    return result;
}

}  // namespace engine

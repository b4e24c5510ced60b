/*
 * Screens addresses before a page is opened. Open checks each address with IsWebAddress and passes
 * only accepted ones to the backend's OpenAddress, so a backend may rely on the scheme and on the
 * absence of spaces and control characters.
 */
#include "engine/services/web_page.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}
// A refused address is outside text: it must not be able to forge log lines.
std::string Printable(std::string_view text) {
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        result += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    return result;
}
}  // namespace

bool IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // The comparison is on the unsigned byte, so UTF-8 bytes from 0x80 up are accepted rather
        // than read as negative and refused.
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

bool IWebPageOpener::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("WebPage: refusing to open '{}': not a web address", Printable(url));
        return false;
    }
    return OpenAddress(url);
}

bool NullWebPageOpener::OpenAddress(std::string_view url) {
    Log::Info("WebPage: no browser in this mode; not opening {}", url);
    // False tells the caller that no page was shown, although the address was accepted.
    return false;
}

}  // namespace engine

/*
 * Joins the parameters as name=value pairs on one line; the map keeps them ordered by name, so
 * equal parameters give the same text.
 */
#include "engine/services/event_params.h"

#include <spdlog/fmt/fmt.h>

namespace engine {

std::string FormatEventParams(const EventParams& params) {
    std::string text;
    for (const auto& [name, value] : params) {
        if (!text.empty()) text += ", ";
        text += name;
        text += '=';
        std::visit([&](const auto& v) { text += fmt::format("{}", v); }, value);
    }
    return text;
}

}  // namespace engine

/*
 * Passes web addresses and clipboard text to SDL, copying each string_view into a std::string
 * first, since SDL reads up to a terminating zero that a view need not have.
 */
#include "engine/platform/sdl_services.h"

#include "engine/core/log.h"

#include <SDL.h>

namespace engine {

bool SdlWebPageOpener::OpenAddress(std::string_view url) {
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("WebPage: could not open {}: {}", address, SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlClipboard::GetText() const {
    if (!SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string out(text);
    // SDL allocated this buffer, so SDL_free releases it once the copy is made.
    SDL_free(text);
    return out;
}

bool SdlClipboard::SetText(std::string_view text) {
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        Log::Warning("Clipboard: could not set the text: {}", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine

// SDL backends of the web page opener and the clipboard. Both need SDL's video system running (an
// open Window): the clipboard belongs to the windowing system.
#pragma once

#include "engine/services/clipboard.h"
#include "engine/services/web_page.h"

namespace engine {

// Opens the page with the platform's URL handler through SDL, never a shell. Addresses that are
// not http(s) are refused (with a warning) before they get here.
class SdlWebPageOpener final : public IWebPageOpener {
protected:
    bool OpenAddress(std::string_view url) override;
};

class SdlClipboard final : public IClipboard {
public:
    std::string GetText() const override;
    bool SetText(std::string_view text) override;
};

}  // namespace engine

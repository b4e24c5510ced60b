// Opens a web page (the privacy policy, the terms of use) in the system browser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// http:// or https:// followed by a host, with no spaces or control characters. Anything else (file:,
// javascript:, a command line) is refused before it reaches a backend.
bool IsWebAddress(std::string_view url);

// Backends open pages through the platform's URL opener, never through a shell.
class IWebPageOpener {
public:
    virtual ~IWebPageOpener() = default;
    // False (with a warning) for a refused address or when the backend could not open it.
    bool Open(std::string_view url);

protected:
    virtual bool OpenAddress(std::string_view url) = 0;
};

// Headless: logs the address and reports that nothing was opened.
class NullWebPageOpener final : public IWebPageOpener {
protected:
    bool OpenAddress(std::string_view url) override;
};

class RecordingWebPageOpener final : public IWebPageOpener {
public:
    const std::vector<std::string>& Opened() const { return opened_; }

protected:
    bool OpenAddress(std::string_view url) override {
        opened_.emplace_back(url);
        return true;
    }

private:
    std::vector<std::string> opened_;
};

}  // namespace engine

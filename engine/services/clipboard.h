// The system clipboard's text (debug scenarios are pasted from it).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual std::string GetText() const = 0;  // empty when there is no text
    virtual bool SetText(std::string_view text) = 0;
};

// Headless without a system clipboard: always empty.
class NullClipboard final : public IClipboard {
public:
    std::string GetText() const override { return {}; }
    bool SetText(std::string_view) override { return false; }
};

// A clipboard of its own, for tests and headless runs that paste.
class MemoryClipboard final : public IClipboard {
public:
    std::string GetText() const override { return text_; }
    bool SetText(std::string_view text) override {
        text_ = text;
        return true;
    }

private:
    std::string text_;
};

}  // namespace engine

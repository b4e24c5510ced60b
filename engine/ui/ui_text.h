// UiText: a label drawn with the game's font through the renderer: size, colour, alignment, wrapping.
#pragma once

#include "engine/ui/ui_graphic.h"

#include <string>

namespace engine {

class UiText : public UiGraphic {
public:
    std::string text;
    float fontSize = 40;  // reference pixels
    bool bold = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;
    // A single line wider than the rect is drawn smaller until it fits.
    bool shrinkToFit = false;
    float outlineWidth = 0;  // reference pixels; 0: none
    Color outlineColor = Color::Black();

    UiText() { raycastTarget = false; }  // labels let touches through to what they sit on
    explicit UiText(std::string t, float size = 40) : UiText() {
        text = std::move(t);
        fontSize = size;
    }

    void Draw(const UiDrawContext& context, const UiLayout& layout) override;
};

}  // namespace engine

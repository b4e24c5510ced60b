// The building blocks of the screens' object trees: panels, texts and buttons placed on a 1080 x 1920
// portrait layout. One place makes them, so that the drawn controls are attached in one place too.
#pragma once

#include "engine/core/entity.h"
#include "game/shell/views.h"

#include <string>

namespace game::screens {

// A rectangle on the portrait reference layout, in layout pixels from the top-left.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

enum class Look { Plain, Title, Panel, Primary, Secondary, Reward };

engine::Entity* AddPanel(engine::Entity* parent, const std::string& name, Box box, Look look = Look::Panel);
TextView* AddText(engine::Entity* parent, const std::string& name, Box box, std::string text, Look look = Look::Plain);
ButtonView* AddButton(engine::Entity* parent, const std::string& name, Box box, std::string label,
                      Look look = Look::Primary);

}  // namespace game::screens

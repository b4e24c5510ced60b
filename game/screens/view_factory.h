// The building blocks of the screens' object trees: canvases, panels, texts and buttons placed on the
// 1080 x 1920 portrait layout. Each view is the game's TextView or ButtonView with the drawn control
// attached beside it, so that logic and tests see the views and the player sees the controls.
#pragma once

#include "engine/core/entity.h"
#include "game/shell/views.h"

#include <string>

namespace game::screens {

// A rectangle inside the parent, in layout pixels from the parent's top-left corner (y down).
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

enum class Look { Plain, Title, Big, Panel, Card, Bar, Primary, Secondary, Reward, Dim, Balance };

// A root canvas over the whole screen, on the screen's background colour.
engine::Entity* AddCanvas(engine::Runtime& runtime, const std::string& name);
engine::Entity* AddPanel(engine::Entity* parent, const std::string& name, Box box, Look look = Look::Panel);
TextView* AddText(engine::Entity* parent, const std::string& name, Box box, std::string text,
                  Look look = Look::Plain);
ButtonView* AddButton(engine::Entity* parent, const std::string& name, Box box, std::string label,
                      Look look = Look::Primary);

// A painted sprite ("icon/coin", "icon/diamond"...) fitted into the box, keeping its shape.
engine::Entity* AddIcon(engine::Entity* parent, const std::string& name, Box box, const std::string& sprite);
// A balance: a rounded plate with the currency's icon at its left and the amount beside it. The
// returned view is the amount.
TextView* AddBalance(engine::Entity* parent, const std::string& name, Box box, const std::string& iconSprite);

// A popup: a full-screen dim that takes the touches behind it, and the card on it. Hidden at first.
struct Modal {
    engine::Entity* root;  // show and hide this one
    engine::Entity* card;  // children go here
};
Modal AddModal(engine::Entity* canvas, const std::string& name, Box card);

}  // namespace game::screens

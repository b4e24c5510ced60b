// The gear shop's objects on the battle screen: the offer roll, the three offer cards under the board
// with their cells, the reroll button, and the no-weapon warning.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"

#include <string>
#include <vector>

namespace game {
class GameManager;
}

namespace game::screens {

// An offer card's labels: the gear's name, then its effect, at kCardLabelPx in a column
// kCardLabelColumnWidth wide (canvas pixels, times `scale` on screen).
inline constexpr float kCardLabelPx = 36.0f;
inline constexpr float kCardLabelColumnWidth = 220.0f;
struct CardLabelLine {
    std::string text;
    bool effect = false;  // a line of the effect, drawn in the effect's colour
    float px = 0.0f;
};
// The lines of a card's labels: each text broken at its blanks and, where a word is too wide for the
// column, at its capitals ("WoodenHammer" reads "Wooden" over "Hammer").
std::vector<CardLabelLine> CardLabelLines(engine::Renderer& r, const std::string& name,
                                          const std::string& effect, float scale = 1.0f);

// Call once the session, the board and the battle canvas exist.
void BuildShopView(engine::Runtime& runtime, engine::Entity* canvas, GameManager* gm);

}  // namespace game::screens

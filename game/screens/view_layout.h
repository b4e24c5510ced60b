// ViewLayout: where a view sits on the portrait layout and how it looks; what the drawn UI reads.
#pragma once

#include "engine/core/component.h"
#include "game/screens/view_factory.h"

namespace game::screens {

class ViewLayout : public engine::Component {
public:
    ViewLayout(Box box, Look look) : box(box), look(look) {}
    Box box;
    Look look;
};

}  // namespace game::screens

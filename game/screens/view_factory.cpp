#include "game/screens/view_factory.h"

#include "engine/core/runtime.h"
#include "game/screens/view_layout.h"

namespace game::screens {

namespace {
engine::Entity* MakeChild(engine::Entity* parent, const std::string& name, Box box, Look look) {
    engine::Runtime& runtime = parent ? parent->GetRuntime() : *engine::Runtime::Current();
    engine::Entity* e = runtime.CreateEntity(name, parent);
    e->AddComponent<ViewLayout>(box, look);
    return e;
}
}  // namespace

engine::Entity* AddPanel(engine::Entity* parent, const std::string& name, Box box, Look look) {
    return MakeChild(parent, name, box, look);
}

TextView* AddText(engine::Entity* parent, const std::string& name, Box box, std::string text, Look look) {
    return MakeChild(parent, name, box, look)->AddComponent<TextView>(std::move(text));
}

ButtonView* AddButton(engine::Entity* parent, const std::string& name, Box box, std::string label, Look look) {
    return MakeChild(parent, name, box, look)->AddComponent<ButtonView>(std::move(label));
}

}  // namespace game::screens

// UiEventSystem: the one hit-test path of touches. Each pointer event from Input comes here first;
// the topmost element under a down (honouring groups, clips and touch filters) takes the touch for
// the UI, and its controls get down, up, click and drag.
#pragma once

#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "engine/ui/ui_pointer.h"

#include <glm/vec2.hpp>

#include <array>
#include <functional>

namespace engine {

class Canvas;
class Entity;
class Runtime;
class UiSystem;

class UiEventSystem {
public:
    // Movement before a touch becomes a drag, in reference pixels.
    static constexpr float kDragThreshold = 16.0f;
    static constexpr int kMaxTouches = 4;

    // Sees every down before the UI does; false lets the touch go past the UI to the world (tutorials
    // use it to keep players from pressing anything but the control they are led to).
    using TouchFilter = std::function<bool(glm::vec2 screen, int finger)>;

    UiEventSystem(Runtime& runtime, UiSystem& ui);

    // Input's router: true when the UI takes (or has) the touch.
    bool Route(const PointerEvent& event);

    void SetTouchFilter(TouchFilter filter) { filter_ = std::move(filter); }
    void ClearTouchFilter() { filter_ = nullptr; }

    struct Hit {
        Entity* entity = nullptr;
        const Canvas* canvas = nullptr;
    };
    // The topmost element under a screen point that stops touches: on the highest canvas, the last
    // drawn. Elements in groups that do not block raycasts, outside a clip above them or refused by a
    // touch filter above them are passed over.
    Hit Raycast(glm::vec2 screen) const;

    // A touch is held on this element (a button shows its pressed look).
    bool IsPressed(const Entity& entity) const;
    bool IsDragging(const Entity& entity) const;
    // No group above the entity (its own included) turns interaction off.
    static bool InteractionAllowed(const Entity& entity);

private:
    struct Touch {
        int finger = -1;  // -1: free
        Ref<Entity> press;
        Ref<Entity> drag;
        glm::vec2 start{0.0f};
        glm::vec2 last{0.0f};
        float threshold = kDragThreshold;  // output pixels
        bool immediate = false;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    bool Down(const PointerEvent& e);
    bool Move(const PointerEvent& e);
    bool Up(const PointerEvent& e);
    Touch* Find(int finger);

    Runtime& runtime_;
    UiSystem& ui_;
    TouchFilter filter_;
    std::array<Touch, kMaxTouches> touches_{};
};

}  // namespace engine

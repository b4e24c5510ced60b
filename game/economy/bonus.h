// Bonus and MoneyCountPanel: the floating "+{0}$" texts over the battlefield, reused round-robin.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "game/shell/views.h"

#include <glm/vec3.hpp>

#include <deque>
#include <vector>

namespace game {

class Bonus : public engine::Component {
public:
    static constexpr float kScatterRadius = 0.3f;  // world units around the point the money came from
    static constexpr const char* kFloatTrigger = "Float";

    engine::Ref<engine::Camera> main;  // unset: the main camera
    engine::Ref<TextView> bonustext;
    engine::Ref<engine::Animator> bonusanimator;
    engine::Ref<engine::Entity> parent;  // the element that moves to the point

    // Shows "+value$" a little off `worldpos`, so that texts of one burst do not sit on each other.
    void playbonus(glm::vec3 worldpos, float value);
    // Shows it exactly over `worldpos`; the flag does not change that.
    void playbonus(glm::vec3 worldpos, float value, bool norandom);
};

class MoneyCountPanel : public engine::Component {
public:
    class bonusQueue {
    public:
        std::deque<engine::Ref<Bonus>> bonusUIs;
        std::vector<engine::Ref<Bonus>> bonuses;  // scene data

        void init();
        // The text at the head plays and goes to the tail. The two-argument form scatters it.
        void playbonus(float moneyvalue, glm::vec3 pos);
        void playbonus(float moneyvalue, glm::vec3 pos, bool m);

    private:
        Bonus* TakeNext();
    };

    bonusQueue BonusQueue;

    // The texts are scene data, filled in after the panel is added: they are queued on its first frame.
    void OnStart() override;
};

}  // namespace game

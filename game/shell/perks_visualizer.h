// PerksVisualizer: a fighter's floating labels: damage numbers that rise and fade above it, a stream
// of normal hits summed on one label, and the perk words (critical, miss, double turn, health steal).
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/world_text.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class ShowPerk { Critical = 0, Miss = 1, DoubleTurn = 2, healthSteal = 3 };

struct PerkStyle {
    engine::Color color;
    std::string Text;
};

class PerksVisualizer : public engine::Component {
public:
    static constexpr float kLabelSeconds = 0.8f;  // game time a label stays up
    static constexpr std::string_view kNoLabelWarning = "No perk text available in the queue.";

    // The free labels, first freed first reused; holds indices into TextsArray.
    class LabelQueue {
    public:
        void Reset(std::size_t capacity);
        void Clear() { head_ = count_ = 0; }
        bool Empty() const { return count_ == 0; }
        std::size_t Size() const { return count_; }
        bool Contains(int slot) const;
        void Push(int slot);
        int Pop();

    private:
        std::vector<int> items_;
        std::size_t head_ = 0;
        std::size_t count_ = 0;
    };

    LabelQueue TestsQueue;
    engine::Ref<engine::WorldText> activeDamageText;  // the label summing normal hits
    float accumulatedDamage = 0.0f;
    engine::RoutineId damageRoutine = 0;  // the hide timer of the summing label
    std::vector<engine::Ref<engine::WorldText>> TextsArray;
    std::vector<PerkStyle> styles = DefaultStyles();  // indexed by ShowPerk

    // Look: line heights in world units (a critical hit reads larger), and how far a label rises
    // over its life. A label fades out over the last `fadeShare` of its life.
    float textSize = 0.5f;
    float criticalTextSize = 0.75f;
    float riseDistance = 0.8f;
    float fadeShare = 0.4f;

    static std::vector<PerkStyle> DefaultStyles();

    void InitializePerks();
    void TriggerPerk(std::string_view value, engine::Color color);
    void TriggerPerk(ShowPerk perktype);
    void TriggerPerk(ShowPerk perktype, std::string_view text);
    void TriggerDamage(float damage, engine::Color color, bool critical);
    void DeactivateAllTexts();

    // Whole numbers without decimals, others with one.
    static std::size_t FormatDamage(float damage, char* out, std::size_t capacity);

    void OnUpdate() override;
    void OnDisable() override;

private:
    struct LabelMotion {
        glm::vec3 rest{0.0f};
        engine::Color color;
        float age = 0.0f;
        engine::RoutineId hide = 0;
    };

    int SlotOf(const engine::WorldText* label) const;
    // Takes a free label and shows `text` on it; -1 (with the warning) when none is free.
    int ShowLabel(std::string_view text, engine::Color color, float size);
    void SetNumber(engine::WorldText& label, float value);
    void HideLabel(int slot);
    void StartHideTimer(int slot);
    engine::Routine HideAfter(int slot, float seconds);
    void Apply(int slot);

    std::vector<LabelMotion> motion_;
};

// Builds a visualizer on a child of `parent` (a fighter or a hut) with `labels` labels above it, ready
// to show; null without a parent.
PerksVisualizer* AddPerksVisualizer(engine::Entity* parent, int labels = 4, float height = 1.2f);

}  // namespace game

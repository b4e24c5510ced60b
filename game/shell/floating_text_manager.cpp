/*
 * Keeps hidden text entries in a queue and shows one per request. An entry leaves the front of the
 * queue when shown and rejoins at the back when its hide timer runs out, so the one idle longest
 * is used next. When all entries are on screen, a new text is dropped with a warning.
 */
#include "game/shell/floating_text_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/art/palette.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

void FloatingTextManager::OnStart() {
    floatingTets.clear();
    for (const engine::Ref<FloatingTet>& entry : floatingtextsDefined) {
        if (entry) floatingTets.push_back(entry);
    }
}

void FloatingTextManager::SpawnText(glm::vec3 pos, std::string_view text, engine::Color color) {
    FloatingTet* entry = nullptr;
    // Empty references are discarded on the way to the first entry that still exists.
    while (!entry && !floatingTets.empty()) {
        entry = floatingTets.front().Get();
        floatingTets.pop_front();
    }
    engine::WorldText* label = entry ? entry->text.Get() : nullptr;
    if (!label) {
        engine::Log::Warning("{}", kNoEntryWarning);
        return;
    }
    label->color = color;
    entry->CancelCall(FloatingTet::kHideCall);
    // A point on the unit sphere, seen from the front: the texts scatter over a disc, thicker at its rim.
    engine::Random& rng = GetRuntime().Rng("floating text");
    // z picks a height on the sphere and r is the circle's radius there: z = 0 puts the text the
    // full 3 units away, z = 1 or -1 right on the point.
    const float z = rng.Range(-1.0f, 1.0f);
    const float angle = rng.Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 offset{r * std::cos(angle), r * std::sin(angle), 0.0f};
    entry->GetEntity().SetPosition(pos + offset * kScatterRadius);
    if (label->text != text) label->text.assign(text.data(), text.size());
    entry->GetEntity().SetActive(true);
    // The delayed call checks this reference, so it does nothing once the manager is gone.
    engine::Ref<FloatingTextManager> self(this);
    entry->CallLater(FloatingTet::kHideCall, kShowSeconds, [self, entry] {
        if (FloatingTextManager* m = self.Get()) m->Return(entry);
    });
}

void FloatingTextManager::Return(FloatingTet* entry) {
    entry->GetEntity().SetActive(false);
    floatingTets.push_back(entry);
}

// Entries start inactive and go into the defined list, from which OnStart fills the queue.
FloatingTextManager* AddFloatingTextManager(engine::Runtime& runtime, int entries) {
    engine::Entity* root = runtime.CreateEntity("FloatingTextManager");
    root->KeepAcrossScreens();
    auto* manager = root->AddComponent<FloatingTextManager>();
    for (int i = 0; i < entries; ++i) {
        engine::Entity* e = runtime.CreateEntity(fmt::format("FloatingText{}", i), root);
        auto* entry = e->AddComponent<FloatingTet>();
        auto* text = e->AddComponent<engine::WorldText>();
        text->size = 0.6f;
        text->bold = true;
        text->outlineWidth = 0.05f;
        text->outlineColor = art::Palette::Outline;
        text->sortingLayer = 10;
        entry->text = text;
        e->SetActive(false);
        manager->floatingtextsDefined.push_back(entry);
    }
    return manager;
}

}  // namespace game

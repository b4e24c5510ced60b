/*
 * Binds one row of views to one mission slot. init subscribes to the missions' updates and to the
 * claim button, Refresh repaints the row from the slot's present state, and ClaimReward passes a
 * press on to MissionTypes and then reports the coins. Each view is checked before use, so a row
 * may lack some of them.
 */
#include "game/retention/mission_container.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "game/economy/number_format.h"
#include "game/retention/mission_types.h"

namespace game {

void MissionContainer::init(MissionTypes* missions, int slot) {
    // Has to run before missions_ is replaced, since the old subscription must be removed from the
    // object that issued it.
    Unsubscribe();
    missions_ = missions;
    slotIndex = slot;
    const ActivatedMission* m = missions ? missions->MissionAt(slot) : nullptr;
    if (!m) {
        engine::Log::Warning("[MissionContainer] No mission for type {} at index {}.", "Soft", slot);
        return;
    }
    if (TextView* t = nameText.Get()) t->SetText(m->name);
    if (TextView* t = rewardText.Get()) t->SetText(ToKMB(m->RewardAmount));
    // The event is raised for whichever slot changed, so the row filters by its own index.
    updated_ = missions->MissionUpdated.Subscribe(this, [this](int s) {
        if (s == slotIndex) Refresh();
    });
    if (ButtonView* b = claimButton.Get()) {
        // init may run again on the same row; without the clear, one press would call ClaimReward
        // once per earlier init.
        b->onClick.Clear();
        b->onClick.Subscribe(this, [this] { ClaimReward(); });
    }
    Refresh();
}

void MissionContainer::Refresh() {
    MissionTypes* missions = missions_.Get();
    const ActivatedMission* m = missions ? missions->MissionAt(slotIndex) : nullptr;
    if (!m) return;
    if (TextView* t = nameText.Get()) t->SetText(m->name);
    if (TextView* t = targetText.Get()) t->SetText(m->ProgressText());
    if (engine::UiSlider* s = fill.Get()) s->SetValueWithoutNotify(m->Fill());
    const bool waiting = m->iscompleted && !m->claimedThisReward;
    if (engine::Entity* e = completedGroup.Get()) e->SetActive(waiting);
    if (engine::Entity* e = claimedGroup.Get()) e->SetActive(m->iscompleted && m->claimedThisReward);
    // A claimed row fades back, so the rows still to do stand out.
    if (engine::UiGroup* g = opacity.Get()) g->alpha = m->iscompleted && m->claimedThisReward ? 0.3f : 1.0f;
}

void MissionContainer::ClaimReward() {
    MissionTypes* missions = missions_.Get();
    if (!missions) return;
    const int paid = missions->ClaimReward(slotIndex);
    Refresh();
    if (paid > 0) OnClaimed.Raise(paid);
}

void MissionContainer::Unsubscribe() {
    if (MissionTypes* missions = missions_.Get()) missions->MissionUpdated.Unsubscribe(updated_);
    updated_ = {};
}

void MissionContainer::OnDestroy() {
    Unsubscribe();
}

}  // namespace game

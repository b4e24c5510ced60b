/*
 * Builds the home screen's daily missions panel and keeps it current. BuildMissionsPanel lays out
 * a title, a countdown line and one card per mission slot, and leaves the widgets in the
 * references that the panel and its rows read later. At run time the rows are tied to their
 * missions once, by whichever of OnStart and RefreshPanel comes first. After that a refresh is
 * passed on to each row, while OnUpdate rewrites the countdown text.
 */
#include "game/screens/missions_view.h"

#include "engine/core/runtime.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_slider.h"
#include "game/art/palette.h"
#include "game/retention/mission_types.h"

#include <fmt/format.h>

#include <string>

namespace game {

void MissionsPanel::InitContainers() {
    initialised_ = true;
    MissionTypes* missions = MissionTypes::Instance();
    // Row i gets slot i, so the order of `containers` decides which mission a card shows. A
    // reference whose row is gone is skipped.
    for (std::size_t i = 0; i < containers.size(); ++i)
        if (MissionContainer* c = containers[i].Get()) c->init(missions, static_cast<int>(i));
}

void MissionsPanel::OnStart() {
    if (!initialised_) InitContainers();
}

// A refresh that arrives before OnStart ties the rows to their missions first, and the flag then
// keeps OnStart from doing it again.
void MissionsPanel::RefreshPanel() {
    if (!initialised_) InitContainers();
    for (auto& c : containers)
        if (MissionContainer* row = c.Get()) row->Refresh();
}

void MissionsPanel::OnUpdate() {
    TextView* text = nextMissionDate.Get();
    MissionTypes* missions = MissionTypes::Instance();
    if (!text || !missions) return;
    // Past midnight the parts run negative until the next start brings new missions.
    const engine::TimeSpan left = missions->HoursLeftForNewMission();
    // The parts are not padded: 2 hours, 5 minutes and 9 seconds reads "2:5:9".
    text->SetText(fmt::format("New missions in {}:{}:{}", left.Hours(), left.Minutes(), left.Seconds()));
}

}  // namespace game

namespace game::screens {

namespace {

constexpr float kRowTop = 250;
constexpr float kRowHeight = 240;
// Rows repeat every 256 units, so their tops are 250, 506, 762 and so on. A fifth row ends at
// 1514, inside the 1580 units of height the home screen gives the panel.
constexpr float kRowGap = 16;
constexpr float kBarHeight = 40;

MissionContainer* AddMissionRow(engine::Entity* panel, int slot, float top) {
    engine::Runtime& runtime = panel->GetRuntime();
    const std::string name = fmt::format("Mission{}", slot);
    engine::Entity* card = AddPanel(panel, name, {90, top, 900, kRowHeight}, Look::Card);
    auto* row = card->AddComponent<MissionContainer>();
    row->opacity = card->AddComponent<engine::UiGroup>();
    row->nameText = AddText(card, name + "Text", {30, 14, 560, 90}, "", Look::Plain);
    AddIcon(card, name + "RewardIcon", {610, 24, 70, 70}, "icon/coin");
    row->rewardText = AddText(card, name + "Reward", {690, 14, 180, 90}, "", Look::Title);

    engine::Entity* track = AddPanel(card, name + "Track", {30, 118, 540, kBarHeight}, Look::Dim);
    track->GetComponent<engine::UiImage>()->cornerRadius = kBarHeight * 0.5f;
    auto* slider = track->AddComponent<engine::UiSlider>();
    slider->interactable = false;  // it shows the progress, nobody sets it
    engine::Entity* fill = runtime.CreateEntity(name + "Fill", track);
    // Ensure gives the fill its rect, which must exist before SetFillRect hands it to the slider
    // below.
    engine::UiRect::Ensure(*fill).Stretch();
    auto* fillImage = fill->AddComponent<engine::UiImage>(art::Palette::Leaf);
    fillImage->cornerRadius = kBarHeight * 0.5f;
    fillImage->raycastTarget = false;
    slider->SetFillRect(fill->GetComponent<engine::UiRect>());
    row->fill = slider;
    row->targetText = AddText(card, name + "Progress", {30, 164, 540, 66}, "", Look::Plain);

    ButtonView* claim = AddButton(card, name + "Claim", {600, 110, 270, 114}, "CLAIM", Look::Reward);
    row->claimButton = claim;
    // The claim button's own entity doubles as the completed group. The claimed panel has the same
    // box, so the two would overlap if shown together; both start hidden.
    row->completedGroup = &claim->GetEntity();
    engine::Entity* claimed = AddPanel(card, name + "Claimed", {600, 110, 270, 114}, Look::Plain);
    AddText(claimed, name + "ClaimedText", {0, 0, 270, 114}, "CLAIMED", Look::Title);
    row->claimedGroup = claimed;
    claim->GetEntity().SetActive(false);
    claimed->SetActive(false);
    return row;
}

}  // namespace

MissionsPanel* BuildMissionsPanel(engine::Entity* canvas, Box area) {
    engine::Entity* panel = AddPanel(canvas, "MissionsPanel", area, Look::Plain);
    auto* missions = panel->AddComponent<MissionsPanel>();
    AddText(panel, "MissionsTitle", {90, 30, 900, 110}, "DAILY MISSIONS", Look::Title);
    missions->nextMissionDate = AddText(panel, "MissionsCountdown", {90, 150, 900, 80}, "", Look::Plain);
    float top = kRowTop;
    for (int i = 0; i < MissionTypes::MaxSlots; ++i) {
        missions->containers.emplace_back(AddMissionRow(panel, i, top));
        top += kRowHeight + kRowGap;
    }
    return missions;
}

}  // namespace game::screens

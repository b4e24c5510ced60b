/*
 * Shows short-lived labels, perk words and damage numbers, from a fixed set of text objects.
 * TestsQueue holds the slots free for use: ShowLabel takes one, a timer routine waits out its
 * life, and HideLabel gives it back. Meanwhile OnUpdate ages the visible labels so that they rise
 * and fade. InitializePerks has to run before the first label, since it records the resting places
 * and fills the queue.
 */
#include "game/shell/perks_visualizer.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/art/palette.h"

#include <fmt/format.h>
#include <glm/vec2.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace Palette = art::Palette;

// ------------------------------------------------------------------------------------------ queue

void PerksVisualizer::LabelQueue::Reset(std::size_t capacity) {
    items_.assign(capacity, -1);
    Clear();
}

bool PerksVisualizer::LabelQueue::Contains(int slot) const {
    for (std::size_t i = 0; i < count_; ++i) {
        if (items_[(head_ + i) % items_.size()] == slot) return true;
    }
    return false;
}

// Hiding a label that is already free pushes its slot again; without the duplicate check two
// callers could be handed the same label. With 4 places, head 3 and 2 entries, the next slot goes
// to index (3 + 2) % 4 = 1. An empty ring counts as full, so the modulo never divides by zero.
void PerksVisualizer::LabelQueue::Push(int slot) {
    if (count_ == items_.size() || Contains(slot)) return;
    items_[(head_ + count_) % items_.size()] = slot;
    ++count_;
}

int PerksVisualizer::LabelQueue::Pop() {
    if (count_ == 0) return -1;
    const int slot = items_[head_];
    head_ = (head_ + 1) % items_.size();
    --count_;
    return slot;
}

// ------------------------------------------------------------------------------------------ setup

std::vector<PerkStyle> PerksVisualizer::DefaultStyles() {
    // TriggerPerk uses the ShowPerk value as an index into styles, so in a list used there the
    // order of the entries carries the meaning.
    return {
        {Palette::Gold, "CRITICAL!"},
        {Palette::Mist, "MISS"},
        {Palette::Sky, "DOUBLE!"},
        {Palette::Leaf, "STEAL"},
    };
}

void PerksVisualizer::InitializePerks() {
    // A hide timer left running would later put away a label that has been handed out again.
    StopAllRoutines();
    damageRoutine = 0;
    activeDamageText = nullptr;
    accumulatedDamage = 0.0f;
    // Resting places are read only when the number of labels changes. Reading them on every call
    // could catch a label halfway up and make that its new resting place.
    if (motion_.size() != TextsArray.size()) {
        motion_.assign(TextsArray.size(), LabelMotion{});
        for (std::size_t i = 0; i < TextsArray.size(); ++i) {
            if (engine::WorldText* label = TextsArray[i].Get())
                motion_[i].rest = label->GetEntity().LocalPosition();
        }
    }
    for (LabelMotion& m : motion_) m.hide = 0;
    TestsQueue.Reset(TextsArray.size());
    // HideLabel does the queueing, so the queue must be reset first. Destroyed labels are not
    // queued.
    for (std::size_t i = 0; i < TextsArray.size(); ++i) HideLabel(static_cast<int>(i));
}

int PerksVisualizer::SlotOf(const engine::WorldText* label) const {
    if (!label) return -1;
    for (std::size_t i = 0; i < TextsArray.size(); ++i) {
        if (TextsArray[i].Get() == label) return static_cast<int>(i);
    }
    return -1;
}

// ------------------------------------------------------------------------------------------ labels

int PerksVisualizer::ShowLabel(std::string_view text, engine::Color color, float size) {
    int slot = -1;
    // A label destroyed with its object is skipped, never shown.
    while (!TestsQueue.Empty() && slot < 0) {
        const int candidate = TestsQueue.Pop();
        if (candidate >= 0 && static_cast<std::size_t>(candidate) < motion_.size() && TextsArray[candidate])
            slot = candidate;
    }
    if (slot < 0) {
        engine::Log::Warning("{}", kNoLabelWarning);
        return -1;
    }
    engine::WorldText& label = *TextsArray[static_cast<std::size_t>(slot)];
    LabelMotion& m = motion_[static_cast<std::size_t>(slot)];
    // The label is switched off while its text, size, colour and age are set, and Apply puts it at
    // its starting position, so it never appears with what its last use left behind.
    label.GetEntity().SetActive(false);
    if (label.text != text) label.text.assign(text.data(), text.size());
    label.size = size;
    m.color = color;
    m.age = 0.0f;
    Apply(slot);
    label.GetEntity().SetActive(true);
    return slot;
}

void PerksVisualizer::SetNumber(engine::WorldText& label, float value) {
    std::array<char, 32> buffer{};
    const std::size_t n = FormatDamage(value, buffer.data(), buffer.size());
    const std::string_view digits(buffer.data(), n);
    if (label.text != digits) label.text.assign(digits.data(), digits.size());
}

// Whole values lose the decimal: 12 gives "12" and 12.5 gives "12.5". The text is not
// null-terminated; the returned length marks its end.
std::size_t PerksVisualizer::FormatDamage(float damage, char* out, std::size_t capacity) {
    const bool whole = std::isfinite(damage) && std::floor(damage) == damage;
    const auto result = whole ? fmt::format_to_n(out, capacity, "{:.0f}", damage)
                              : fmt::format_to_n(out, capacity, "{:.1f}", damage);
    // format_to_n reports the length the full text would have had, so it is capped at what was
    // really written.
    return std::min(result.size, capacity);
}

void PerksVisualizer::HideLabel(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= TextsArray.size()) return;
    engine::WorldText* label = TextsArray[static_cast<std::size_t>(slot)].Get();
    if (label) {
        label->GetEntity().SetActive(false);
        if (static_cast<std::size_t>(slot) < motion_.size())
            label->GetEntity().SetLocalPosition(motion_[static_cast<std::size_t>(slot)].rest);
    }
    // Hiding the summing label also ends its sum, so the next ordinary hit starts a new number.
    if (activeDamageText && activeDamageText.Get() == label) {
        activeDamageText = nullptr;
        accumulatedDamage = 0.0f;
    }
    if (label) TestsQueue.Push(slot);
}

// Holds the slot number rather than a pointer, so the label is looked up afresh after the wait and
// one destroyed meanwhile is skipped.
engine::Routine PerksVisualizer::HideAfter(int slot, float seconds) {
    co_await engine::Wait(seconds);
    HideLabel(slot);
}

void PerksVisualizer::StartHideTimer(int slot) {
    LabelMotion& m = motion_[static_cast<std::size_t>(slot)];
    // A slot has one perk timer at a time; an older one left running would cut the new label's
    // life short.
    if (m.hide) StopRoutine(m.hide);
    m.hide = StartRoutine(HideAfter(slot, kLabelSeconds));
}

void PerksVisualizer::TriggerPerk(std::string_view value, engine::Color color) {
    const int slot = ShowLabel(value, color, textSize);
    if (slot >= 0) StartHideTimer(slot);
}

void PerksVisualizer::TriggerPerk(ShowPerk perktype) {
    const auto index = static_cast<std::size_t>(perktype);
    if (index >= styles.size()) {
        engine::Log::Warning("PerksVisualizer: no style for perk {}", index);
        return;
    }
    TriggerPerk(styles[index].Text, styles[index].color);
}

void PerksVisualizer::TriggerPerk(ShowPerk perktype, std::string_view text) {
    const auto index = static_cast<std::size_t>(perktype);
    if (index >= styles.size()) {
        engine::Log::Warning("PerksVisualizer: no style for perk {}", index);
        return;
    }
    TriggerPerk(text, styles[index].color);
}

// Ordinary hits add up in one label while critical ones each get their own. Hits of 5 and 7.5 show
// "5" and then "12.5"; a critical 20 between them leaves the sum alone. A hit that joins the sum
// keeps the first hit's colour and size.
void PerksVisualizer::TriggerDamage(float damage, engine::Color color, bool critical) {
    engine::WorldText* summing = activeDamageText.Get();
    if (!critical && summing && summing->GetEntity().ActiveSelf()) {
        // The sum keeps the first hit's timer: a stream of hits shows one number for one label's life.
        accumulatedDamage += damage;
        SetNumber(*summing, accumulatedDamage);
        return;
    }
    std::array<char, 32> buffer{};
    const std::size_t n = FormatDamage(damage, buffer.data(), buffer.size());
    const int slot = ShowLabel({buffer.data(), n}, color, critical ? criticalTextSize : textSize);
    if (slot < 0) return;
    if (critical) {
        StartHideTimer(slot);
        return;
    }
    // The summing label's timer replaces the last one. That one's label is normally hidden by now;
    // were it not, stopping its timer would leave it up for good, so it is put away first.
    if (damageRoutine && IsRoutineRunning(damageRoutine)) {
        StopRoutine(damageRoutine);
        const int previous = SlotOf(summing);
        if (previous >= 0 && previous != slot) HideLabel(previous);
    }
    activeDamageText = TextsArray[static_cast<std::size_t>(slot)];
    accumulatedDamage = damage;
    LabelMotion& m = motion_[static_cast<std::size_t>(slot)];
    // From here damageRoutine alone times this label, so a timer from the slot's earlier use as a
    // perk label must not hide it.
    if (m.hide) StopRoutine(m.hide);
    m.hide = 0;
    damageRoutine = StartRoutine(HideAfter(slot, kLabelSeconds));
}

void PerksVisualizer::DeactivateAllTexts() {
    StopAllRoutines();
    damageRoutine = 0;
    for (LabelMotion& m : motion_) m.hide = 0;
    // Emptying the queue lets the loop below refill it in index order, so the next label shown is
    // again the first one that still exists.
    TestsQueue.Clear();
    activeDamageText = nullptr;
    accumulatedDamage = 0.0f;
    for (std::size_t i = 0; i < TextsArray.size(); ++i) HideLabel(static_cast<int>(i));
}

// ------------------------------------------------------------------------------------------ motion

void PerksVisualizer::Apply(int slot) {
    engine::WorldText& label = *TextsArray[static_cast<std::size_t>(slot)];
    const LabelMotion& m = motion_[static_cast<std::size_t>(slot)];
    const float life = std::clamp(m.age / kLabelSeconds, 0.0f, 1.0f);
    const float fadeFrom = 1.0f - fadeShare;
    // Opaque until the last fadeShare of its life. With a fadeShare of 0.25 and life at 0.9, alpha
    // is 1 - (0.9 - 0.75) / 0.25 = 0.4. The test for zero also avoids a division by zero.
    const float alpha = life <= fadeFrom || fadeShare <= 0.0f ? 1.0f : 1.0f - (life - fadeFrom) / fadeShare;
    // The outline fades too: it is drawn at the text's alpha.
    label.color = m.color.WithAlpha(m.color.a * alpha);
    label.GetEntity().SetLocalPosition(m.rest + glm::vec3(0.0f, riseDistance * life, 0.0f));
}

void PerksVisualizer::OnUpdate() {
    const float dt = GetRuntime().DeltaTime();
    // This only moves and fades; putting the label away is left to its timer. Both sizes bound the
    // loop because motion_ matches TextsArray only after InitializePerks.
    for (std::size_t i = 0; i < motion_.size() && i < TextsArray.size(); ++i) {
        engine::WorldText* label = TextsArray[i].Get();
        if (!label || !label->GetEntity().ActiveSelf()) continue;
        motion_[i].age += dt;
        Apply(static_cast<int>(i));
    }
}

// A fighter put away by its pool loses its routines, so its labels would otherwise stay up and out of
// the queue for good.
void PerksVisualizer::OnDisable() {
    DeactivateAllTexts();
}

// ------------------------------------------------------------------------------------------ factory

PerksVisualizer* AddPerksVisualizer(engine::Entity* parent, int labels, float height) {
    if (!parent) return nullptr;
    engine::Runtime& runtime = parent->GetRuntime();
    engine::Entity* host = runtime.CreateEntity("PerkLabels", parent);
    host->SetLocalPosition({0.0f, height, 0.0f});
    auto* visualizer = host->AddComponent<PerksVisualizer>();
    // Labels that appear together stand apart rather than on top of each other: one in the middle,
    // then either side a little higher (a number of four digits is about 1.2 units wide).
    constexpr std::array<glm::vec2, 4> kPlaces{{{0.0f, 0.0f}, {1.1f, 0.35f}, {-1.1f, 0.35f}, {0.0f, 0.7f}}};
    for (int i = 0; i < labels; ++i) {
        engine::Entity* e = runtime.CreateEntity(fmt::format("PerkLabel{}", i), host);
        // The places repeat after four, so label 4 shares the middle with label 0.
        const glm::vec2 place = kPlaces[static_cast<std::size_t>(i) % kPlaces.size()];
        e->SetLocalPosition({place.x, place.y, 0.0f});
        auto* text = e->AddComponent<engine::WorldText>();
        text->bold = true;
        text->outlineWidth = 0.05f;
        text->outlineColor = Palette::Outline;
        // Over the fighters and their effects.
        text->sortingLayer = 10;
        visualizer->TextsArray.push_back(text);
    }
    // Called once the labels exist and stand in their places, because it takes their current local
    // positions as the resting places and queues them for use.
    visualizer->InitializePerks();
    return visualizer;
}

}  // namespace game

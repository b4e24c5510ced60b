/*
 * Runs a gear through its life: filled from a data record, shown in a shop slot or cell, charged
 * by rotation, fired as tokens, merged with an equal gear and returned to its pool. Rotation on
 * one gear feeds the gears in its attachedGears, which count up to a threshold, fire, and then
 * ignore rotation until a cooldown timer ends. Pictures and the fill meter are derived from that
 * state and redrawn by the refresh methods. InitGear has to fill a gear before use, OnPurchased
 * links it to game state and connection events, and OnPooled undoes both before the next hand-out.
 */
#include "game/board/gear.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "game/battle/character_handler.h"
#include "game/board/board_sound.h"
#include "game/board/draggable_item.h"
#include "game/board/gear_catalogue.h"
#include "game/board/gear_connection_manager.h"
#include "game/board/gear_controller.h"
#include "game/board/gear_helper.h"
#include "game/board/gear_holder.h"
#include "game/board/gear_token.h"
#include "game/core/pool_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/ui_gear_purchase.h"
#include "game/progression/skill_manager.h"
#include "game/retention/mission_types.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {
// Names the cooldown timer, so that pooling or a new shot can cancel the pending one.
constexpr const char* kCooldownCall = "GearCooldown";

void Show(const engine::Ref<engine::Entity>& e, bool shown) {
    if (engine::Entity* entity = e.Get()) entity->SetActive(shown);
}

// A picture that already shows the name is left alone, so a refresh that changes nothing copies nothing.
void Assign(SpriteName& to, const SpriteName& from) {
    if (to != from) to = from;
}

// Looks a weapon up by type alone, through a temporary record with just the fields the lookup
// needs. The result can be null, and callers check for it.
const WeaponData* WeaponRecord(WeaponType type) {
    GearData probe;
    probe.type = GearType::Weapon;
    probe.WeaponType = type;
    return probe.WeaponData();
}
const PerkData* PerkRecord(PerkType type) {
    GearData probe;
    probe.type = GearType::Perk;
    probe.PerkType = type;
    return probe.PerkData();
}
}  // namespace

// ------------------------------------------------------------------------------------------ life

void Gear::OnCreate() {
    // The gear starts uncharged and without its ready mark, whatever the prefab shows.
    currentRotationCount = 0.0f;
    readyToClick = false;
    Show(readyIndicator, false);
    CacheRvIndicator();
}

void Gear::OnStart() {
    if (!gearController) gearController = GetEntity().GetComponent<GearController>();
    RefreshGear();
}

void Gear::OnDestroy() {
    // The subscribed callbacks capture this, so they must not outlive the gear.
    Unsubscribe();
}

// Returns the gear to a blank state for reuse. Anything added to the gear that belongs to one
// owner, cell or battle has to be reset here too, or the next user inherits it.
void Gear::OnPooled() {
    draggableItem.iaPurchased = false;
    attachedHolder.Reset();
    isAttached = false;
    attachedGears.clear();
    parentGears.clear();
    currentRotationCount = 0.0f;
    isCoolingDown = false;
    readyToClick = false;
    Show(readyIndicator, false);
    // A negative limit means no cap on the shots of one turn.
    MaxSpawnPerTurn = -1;
    hasActiveRvOffer = false;
    // A gear handed out again must not hear the battle it served before.
    Unsubscribe();
    OnDeattached.Clear();
    OnTokenLaunched.Clear();
    if (DraggableItem* item = GetEntity().GetComponent<DraggableItem>()) item->ResetDrag();
    // A timer left from the previous use would end the cooldown of the next one early.
    CancelCall(kCooldownCall);
    GetRuntime().Get<engine::Tweens>().KillTweensOf(this);
    GetRuntime().Get<engine::Tweens>().KillTweensOf(&GetEntity());
    // Set after the tweens are killed, so a running meter animation cannot overwrite it.
    SetMeter(0.0f);
}

// Drops both subscriptions through the managers they were made with, and skips a manager that no
// longer exists. Clearing the handles and sources makes a second call do nothing.
void Gear::Unsubscribe() {
    if (GameManager* gm = stateSource_.Get()) gm->onGameStateChanged.Unsubscribe(stateSubscription_);
    stateSubscription_ = {};
    stateSource_.Reset();
    if (auto* manager = reboundSource_.Get()) manager->OnRebound.Unsubscribe(reboundSubscription_);
    reboundSubscription_ = {};
    reboundSource_.Reset();
}

// Copies the record's values into the gear and clears its charge. Perk data is tried first, then
// weapon data; a gear with neither, such as a number, gets no icon and cannot be tapped to fire.
// Amount and level become the gear's own values, which merges then change without touching the
// record.
void Gear::InitGear(const GearData& g) {
    gearData = g;
    gearLevel = g.Level;
    gearType = g.type;
    gearPrice = g.price;
    SpriteName icon;
    bool hasIcon = false;
    if (const PerkData* perk = g.PerkData()) {
        perkType = g.PerkType;
        RotationCountToFire = perk->ReloadAmount;
        CoolDownTime = perk->CoolDownTime;
        icon = perk->icon;
        hasIcon = true;
        Amount = perk->Amount;
        MaxSpawnPerTurn = perk->MaxSpawnPerTurn;
        interactable = perk->interactable;
    } else if (const WeaponData* weapon = g.WeaponData()) {
        weaponType = g.WeaponType;
        RotationCountToFire = weapon->ReloadCount;
        CoolDownTime = weapon->cooldownTime;
        icon = weapon->GearSprite(gearLevel);
        hasIcon = true;
        // At least one token value per shot, at most the shared weapon limit.
        Amount = std::clamp(weapon->amount, 1, MaxSimultaneousWeaponSpawns);
        // A weapon's limit counts only from 0 to 9: 4 stays 4, while -1 or 12 becomes
        // MaxSimultaneousWeaponSpawns. Weapons are therefore never uncapped, unlike perks, which
        // keep a negative value.
        MaxSpawnPerTurn = (weapon->MaxSpawnPerTurn >= 0 && weapon->MaxSpawnPerTurn <= 9)
                              ? weapon->MaxSpawnPerTurn
                              : MaxSimultaneousWeaponSpawns;
        interactable = weapon->interactable;
    } else {
        if (g.type == GearType::Weapon) weaponType = g.WeaponType;
        if (g.type == GearType::Perk) perkType = g.PerkType;
        interactable = false;
    }
    if (hasIcon) {
        for (auto* image : {weaponImage.Get(), weaponImageBg.Get(), WeaponDummy.Get()}) {
            if (image) image->sprite = icon;
        }
    }
    SetMeter(0.0f);
    currentRotationCount = 0.0f;
    isCoolingDown = false;
    readyToClick = false;
    Show(readyIndicator, false);
    // Last, because the pictures depend on the type, level and cooldown state set above.
    RefreshGear();
}

// ------------------------------------------------------------------------------------------ cells

void Gear::SetConnected(bool value) {
    isAttached = value;
    UpdateSprites();
}

void Gear::Attached() {
    GearHolder* holder = attachedHolder.Get();
    // A gear lying in a shop slot is on offer, not on the board, so the purchase UI is not told
    // about it.
    if (holder && holder->isOptionGearHolder) return;
    if (GameManager* gm = GameManager::Instance(); gm && gm->UIgearPurchase)
        gm->UIgearPurchase->OnGearAttached(this);
    RefreshGear();
}

void Gear::Deattach() {
    RefreshGear();
    // Listeners are told after the redraw and receive this gear. UpgradeLevel relies on this
    // running before pooling, which clears the listeners.
    OnDeattached.Raise(this);
}

void Gear::DeattachAndDeactivate() {
    Deattach();
    GetEntity().SetActive(false);
}

// Null and repeated gears are ignored. A duplicate entry would charge the same gear twice per
// rotation.
void Gear::AddAttachedGear(Gear* g) {
    if (!g) return;
    for (auto& r : attachedGears) {
        if (r.Get() == g) return;
    }
    attachedGears.emplace_back(g);
}

void Gear::RemoveAttachedGear(Gear* g) {
    std::erase_if(attachedGears, [g](const engine::Ref<Gear>& r) { return r.Get() == g; });
}

// ------------------------------------------------------------------------------------------ charging

bool Gear::InCombat() const {
    const GameManager* gm = GameManager::Instance();
    return gm && gm->state == GameManager::GameState::Combat;
}

void Gear::OnRotationTriggered() {
    if (!InCombat()) return;
    // Read once, so that all gears reached by this rotation receive the same factor.
    const float factor = NetRotationFactor;
    // By index, re-reading the size: nothing in a charge rebinds, but a list that shrank is not overrun.
    for (std::size_t i = 0; i < attachedGears.size(); ++i) {
        if (Gear* g = attachedGears[i].Get()) g->OnRotationDone(factor);
    }
}

// Adds charge and fires once enough has gathered. Number gears never charge, and rotation that
// arrives during a cooldown is lost rather than saved.
void Gear::OnRotationDone(float factor) {
    if (isCoolingDown || isNumbersGear()) return;
    currentRotationCount += factor;
    // A threshold of zero or less shows a full meter but never fires, since the method returns
    // before dividing by it.
    const float fill = RotationCountToFire > 0.0f
                           ? std::clamp(currentRotationCount / RotationCountToFire, 0.0f, 1.0f)
                           : 1.0f;
    AnimateMeter(fill, kMeterFillSeconds);
    if (RotationCountToFire <= 0.0f) return;
    if (!interactable) {
        // Automatic gears spend whole charges at once and keep the rest. With a threshold of 4 and
        // a count of 9, two charges fire and 1 remains; with a limit of 1, one fires and 5
        // remains. A limit of 0 fires nothing.
        int batch = static_cast<int>(currentRotationCount / RotationCountToFire);
        if (MaxSpawnPerTurn >= 0) batch = std::min(batch, MaxSpawnPerTurn);
        if (batch > 0) {
            currentRotationCount -= RotationCountToFire * static_cast<float>(batch);
            FireWeapon(batch);
        }
        return;
    }
    // Tapped gears spend one charge to become ready. Further charges while they wait are spent too
    // but do not stack, so one tap gives one shot.
    if (currentRotationCount >= RotationCountToFire && MaxSpawnPerTurn != 0) {
        currentRotationCount -= RotationCountToFire;
        if (!readyToClick) {
            readyToClick = true;
            Show(readyIndicator, true);
            lastAnimTrigger = "Ready";
        }
    }
}

// Reached when a press ends without a drag. Clearing the flag before firing makes the next tap
// wait for a new charge.
void Gear::OnTap() {
    if (!interactable || !readyToClick || isCoolingDown) return;
    readyToClick = false;
    Show(readyIndicator, false);
    FireWeapon(1);
}

// Spreads a total over at most kMaxTokensPerFiring tokens as evenly as possible, with the
// remainder going to the first ones. Split over three tokens, 7 becomes 3, 2 and 2. The counts add
// up to the total, and a total of zero or less gives no tokens.
Gear::TokenSplit Gear::SplitBatch(int total) {
    TokenSplit out;
    if (total <= 0) return out;
    out.size = std::min(total, kMaxTokensPerFiring);
    for (int i = 0; i < out.size; ++i) {
        out.counts[static_cast<std::size_t>(i)] = total / out.size + (i < total % out.size ? 1 : 0);
    }
    return out;
}

// Launches the tokens for the given number of charges and starts the cooldown. The gear begins
// cooling down even if no pool is available and the shots are lost.
void Gear::FireWeapon(int batchMultiplier) {
    GetRuntime().Get<engine::Tweens>().KillTweensOf(this);
    // The meter jumps to full so that the emptying animation below starts from the top.
    SetMeter(1.0f);
    isCoolingDown = true;
    lastAnimTrigger = "Hit";
    // Weapons multiply each charge by Amount; other gears launch a value of 1 per charge, and
    // their Amount counts in the effect instead.
    const int perShot = gearType == GearType::Weapon ? std::clamp(Amount, 1, MaxSimultaneousWeaponSpawns) : 1;
    const int total = batchMultiplier * perShot;
    PoolManager* pools = PoolManager::Instance();
    const GameManager* gm = GameManager::Instance();
    for (int count : SplitBatch(total)) {
        if (!pools || !pools->DynamicBulletPool) {
            engine::Log::Warning("Gear: no token pool, a shot of {} is lost.", count);
            continue;
        }
        // Tokens start at the gear's picture when there is one, otherwise at the gear itself.
        const glm::vec3 from = weaponImage ? weaponImage->GetEntity().Position() : GetEntity().Position();
        engine::Entity* parent = gm ? gm->DynamicBtransform.Get() : nullptr;
        DynamicBullet* bullet = pools->DynamicBulletPool->Get(from, kTokenLaunchRotation, parent, true);
        auto* token = dynamic_cast<GearToken*>(bullet);
        if (!token) continue;
        token->InitData(this, count);
        OnTokenLaunched.Raise(token);
    }
    // The cooldown ends on its own timer: the meter's animation is only the picture of it, and
    // whatever kills that animation must not leave the gear cooling down for ever.
    const float cooldown = std::max(CoolDownTime, 0.0f);
    AnimateMeter(0.0f, cooldown);
    // Replaces any earlier timer, so a single cooldown end is pending at a time.
    CancelCall(kCooldownCall);
    if (cooldown <= 0.0f) {
        // With no cooldown the gear is ready again before this method returns.
        EndCooldown();
    } else {
        CallLater(kCooldownCall, cooldown, [this] { EndCooldown(); });
    }
}

void Gear::EndCooldown() {
    isCoolingDown = false;
}

void Gear::ApplyPerkEffect() {
    lastAnimTrigger = "Hit";
    if (GearHelper* helper = GearHelper::Instance()) {
        helper->ApplyPerk(this);
    } else {
        engine::Log::Warning("Gear: no GearHelper, the perk is not applied.");
    }
}

void Gear::SetMeter(float fill) {
    if (GearImage* meter = weaponImage.Get()) meter->fillAmount = fill;
}

void Gear::AnimateMeter(float fill, float seconds) {
    auto& tweens = GetRuntime().Get<engine::Tweens>();
    // Meter tweens are registered under the gear, so this stops the old one before two can write
    // the same value. It happens even when there is no meter to animate.
    tweens.KillTweensOf(this);
    GearImage* meter = weaponImage.Get();
    if (!meter) return;
    if (seconds <= 0.0f) {
        meter->fillAmount = fill;
        return;
    }
    // The tween writes straight into the meter's field, so it has to be stopped before that image
    // goes away.
    tweens.To(this, &meter->fillAmount, fill, seconds).SetEase(engine::Ease::Linear);
}

// ------------------------------------------------------------------------------------------ merging

bool Gear::isSameLevel(const Gear* k) const {
    if (!k) return false;
    if (gearType != k->gearType) return false;
    switch (gearType) {
        case GearType::Weapon:
            return weaponType == k->weaponType && gearLevel == k->gearLevel && gearLevel < MAX_STAR_LEVEL;
        case GearType::Perk:
            return perkType == k->perkType && gearLevel == k->gearLevel && gearLevel < MAX_STAR_LEVEL;
        case GearType::Number:
            return gearLevel == k->gearLevel;
        default:
            return false;
    }
}

// Merges by strengthening this gear and absorbing the other. A number doubles, so 8 becomes 16; a
// weapon or perk gains one star up to the maximum. Price and Amount double as well, with a
// weapon's Amount held within its spawn limit.
void Gear::UpgradeLevel(Gear* consumed) {
    gearLevel = isNumbersGear() ? gearLevel * 2 : std::min(gearLevel + 1, MAX_STAR_LEVEL);
    gearPrice *= 2;
    Amount *= 2;
    if (gearType == GearType::Weapon) Amount = std::clamp(Amount, 1, MaxSimultaneousWeaponSpawns);
    // A gear passed in as its own partner is upgraded but not pooled.
    if (consumed && consumed != this) {
        consumed->Deattach();
        // The absorbed gear goes back to its pool (which hides it and ends its subscriptions), so
        // that a later hand-out does not react twice.
        consumed->ReturnToPool();
    }
    // Done after the other gear is gone and the level is final, so the cell reacts to the finished
    // result.
    if (GearHolder* holder = attachedHolder.Get()) holder->Onmerge();
    InitializeScale();
    RefreshGear();
    UpdateStars();
    PlayBoardSound(SoundType::Upgrade);
    MissionTypes::Invoke(MissionTypesEnum::UpgradeGearLevel, gearLevel);
    MissionTypes::Invoke(MissionTypesEnum::MergeGears, 1);
}

void Gear::ReturnToPool() {
    if (GearHolder* holder = attachedHolder.Get()) {
        // The cell is emptied only if it still points at this gear; it may already hold another.
        if (holder->attachedGear.Get() == this) holder->attachedGear.Reset();
    }
    attachedHolder.Reset();
    PoolManager* pools = PoolManager::Instance();
    if (pools && pools->GenericGearPool) {
        pools->GenericGearPool->Return(this);
    } else {
        // Without a pool the same reset is done by hand and the gear is hidden.
        OnPooled();
        GetEntity().SetActive(false);
    }
}

// Links a bought gear to the game. Number gears have no charge or output to show, so they only get
// their picture.
void Gear::OnPurchased() {
    if (!isNumbersGear()) {
        // Removes earlier links first, so that a repeated call does not make the gear react twice.
        Unsubscribe();
        if (GameManager* gm = GameManager::Instance()) {
            stateSource_ = gm;
            stateSubscription_ = gm->onGameStateChanged.Subscribe(
                this, [this](GameManager::GameState st) { OnCombatMode(st); });
            // The event reports only later changes, so the current state is applied once by hand.
            OnCombatMode(gm->state);
        }
        if (GearConnectionManager* manager = GearConnectionManager::Instance()) {
            reboundSource_ = manager;
            reboundSubscription_ = manager->OnRebound.Subscribe(this, [this] { RefreshStat(); });
        }
    }
    if (const GameManager* gm = GameManager::Instance()) SetSprite(gm->GetGearSprite(this));
}

// ------------------------------------------------------------------------------------------ pictures

void Gear::RefreshGear() {
    if (isNumbersGear()) {
        // A number gear's level is its value, shown as for example "+8".
        if (TextView* text = levelText.Get()) text->SetText("+" + std::to_string(gearLevel));
    }
    UpdateSprites();
    UpdateStars();
    UpdateRarityOutline();
}

void Gear::SetSprite(const SpriteName& s) {
    if (GearImage* body = SpriteRen.Get()) Assign(body->sprite, s);
}

const SpriteName& Gear::IconSprite(const WeaponData& weapon) {
    // The record clamps the level to its pictures; the key keeps the level as it is, which is only
    // more careful.
    const long long key = static_cast<long long>(weaponType) << 32 | static_cast<std::uint32_t>(gearLevel);
    // The record's address is compared too, so the cached name is renewed if the weapon data is
    // replaced.
    if (iconCache_.key != key || iconCache_.source != &weapon) {
        iconCache_.key = key;
        iconCache_.source = &weapon;
        iconCache_.name = weapon.GearSprite(gearLevel);
    }
    return iconCache_.name;
}

const SpriteName& Gear::BodySprite(const GameManager& gm) {
    // Everything of the gear that the body picture is chosen by.
    const int kind = gearType == GearType::Weapon ? static_cast<int>(weaponType)
                     : gearType == GearType::Perk ? static_cast<int>(perkType)
                                                  : 0;
    // Kind of gear, variant and level index occupy separate bit ranges. GetIndex can return -1,
    // and the unsigned cast confines that to the lower 32 bits. A new factor in the choice of
    // picture has to be added to this key, or the old picture stays.
    const long long key = (static_cast<long long>(gearType) << 48) | (static_cast<long long>(kind) << 32) |
                          static_cast<std::uint32_t>(GetIndex());
    if (bodyCache_.key != key || bodyCache_.source != &gm) {
        bodyCache_.key = key;
        bodyCache_.source = &gm;
        bodyCache_.name = gm.GetGearSprite(this);
    }
    return bodyCache_.name;
}

// Redraws the gear from its current state and may run often, so names are cached and assigned only
// when changed.
void Gear::UpdateSprites() {
    Show(NumberGearSet, isNumbersGear());
    Show(WeaponGearSet, !isNumbersGear());
    if (gearType == GearType::Weapon) {
        if (const WeaponData* weapon = WeaponRecord(weaponType)) {
            if (GearImage* image = weaponImage.Get()) Assign(image->sprite, IconSprite(*weapon));
        }
    }
    // Static, so the references chosen below stay valid and no name is built on each redraw.
    static const SpriteName none;
    static const SpriteName black = "gear/black";
    const GameManager* gm = GameManager::Instance();
    const SpriteName& coloured = gm ? BodySprite(*gm) : none;
    if (draggableItem.iaPurchased) {
        // Outside combat an owned gear shows a full meter, in combat an empty one. During a
        // cooldown the meter is left to its animation.
        if (!isCoolingDown) SetMeter(InCombat() ? 0.0f : 1.0f);
        SetSprite(isAttached ? coloured : black);
        UpdateRarityOutline();
    } else {
        const CoinsManager* coins = CoinsManager::Instance();
        const float balance = coins ? coins->coins : 0.0f;
        const bool unaffordable = gearData && balance < static_cast<float>(gearData->CurrentPrice());
        // A gear on offer is darkened when its price exceeds the balance, unless an ad can pay for
        // it. Without a coins manager the balance counts as 0.
        SetSprite(!hasActiveRvOffer && unaffordable ? black : coloured);
        SetMeter(1.0f);
    }
}

void Gear::UpdateStars() {
    for (std::size_t i = 0; i < upgradeStars.stars.size(); ++i) {
        // Level 1 shows no star and level 3 shows the first two.
        Show(upgradeStars.stars[i], static_cast<int>(i) < gearLevel - 1);
    }
}

void Gear::UpdateRarityOutline() {
    if (!midRarityOutline || !superRarityOutline) return;
    // Both are hidden first, because a reused gear may still show the outline of its previous
    // weapon.
    Show(midRarityOutline, false);
    Show(superRarityOutline, false);
    if (gearType != GearType::Weapon) return;
    const WeaponData* weapon = WeaponRecord(weaponType);
    if (!weapon) return;
    if (weapon->weaponTier == WeaponTier::Rare) Show(superRarityOutline, true);
    if (weapon->weaponTier == WeaponTier::Mid) Show(midRarityOutline, true);
}

bool Gear::isRareGear() {
    if (!midRarityOutline || !superRarityOutline) return false;
    Show(midRarityOutline, false);
    Show(superRarityOutline, false);
    if (gearType != GearType::Weapon) return false;
    const WeaponData* weapon = WeaponRecord(weaponType);
    return weapon && weapon->weaponTier == WeaponTier::Rare;
}

void Gear::SetRvOfferState(bool active) {
    // The pictures are redrawn only on a real change, but the ad mark is always brought up to
    // date.
    if (hasActiveRvOffer != active) {
        hasActiveRvOffer = active;
        if (!draggableItem.iaPurchased) UpdateSprites();
    }
    UpdateRvIndicator(active);
}

void Gear::UpdateRvIndicator(bool active) {
    if (!rvRewardIndicator) CacheRvIndicator();
    // An owned gear never shows the ad mark, whatever the caller asks for.
    Show(rvRewardIndicator, active && !draggableItem.iaPurchased);
}

// Searches all descendants with an explicit stack and takes the first one named "rv" in any letter
// case. If there is none the reference stays as it was, and UpdateRvIndicator searches again next
// time.
void Gear::CacheRvIndicator() {
    std::vector<engine::Entity*> pending(GetEntity().Children().begin(), GetEntity().Children().end());
    while (!pending.empty()) {
        engine::Entity* e = pending.back();
        pending.pop_back();
        std::string lower = e->Name();
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (lower == "rv") {
            rvRewardIndicator = e;
            return;
        }
        pending.insert(pending.end(), e->Children().begin(), e->Children().end());
    }
}

// The base-2 logarithm of the level: 1 gives 0, 8 gives 3. A level that is not a positive power of
// two, such as 6, gives -1.
int Gear::GetIndex() const {
    if (gearLevel <= 0 || (gearLevel & (gearLevel - 1)) != 0) return -1;
    int index = 0;
    for (int v = gearLevel; v > 1; v >>= 1) ++index;
    return index;
}

int Gear::GetColorIndex() const {
    switch (gearType) {
        case GearType::Weapon:
            return 0;
        case GearType::Number:
            return GetIndex() + 2;
        case GearType::Perk:
            return static_cast<int>(perkType) + 2;
        default:
            return GetIndex();
    }
}

// Hands out the catalogue's own pointer, not the gear's gearData, so a change made through it,
// such as counting a purchase, lands in the catalogue. Callers must handle null.
GearData* Gear::GearDataOriginalCopy() const {
    GearCatalogue* catalogue = GearCatalogue::Instance();
    if (!catalogue) return nullptr;
    switch (gearType) {
        case GearType::Weapon:
            return catalogue->WeaponRecord(weaponType);
        case GearType::Number:
            // A merge can make a value past the last record (two 16s make a 32): no record then.
            return catalogue->NumberRecord(GetIndex());
        case GearType::Perk:
            return catalogue->PerkRecord(perkType);
        default:
            return nullptr;
    }
}

int Gear::Damage() const {
    if (gearType != GearType::Weapon) return 0;
    const WeaponData* weapon = WeaponRecord(weaponType);
    if (!weapon) return 0;
    // The cast drops any fraction, so 7.5 becomes 7.
    return static_cast<int>(weapon->damageAmount * weapon->GetDamageMultiplier());
}

// ------------------------------------------------------------------------------------------ output

float Gear::GetEffectiveAmount() const {
    if (gearType == GearType::Weapon)
        return static_cast<float>(std::clamp(Amount, 1, MaxSimultaneousWeaponSpawns));
    if (gearType == GearType::Perk) {
        const PerkData* perk = PerkRecord(perkType);
        if (perk && perk->scaledBoost) {
            // The attack skill (a percentage) scales boosts once the fighter and the skill tree exist.
            const GameManager* gm = GameManager::Instance();
            const CharacterHandler* fighter = gm ? gm->playerCH.Get() : nullptr;
            if (fighter && fighter->characterData && SkillManager::Instance()) {
                const float attack = static_cast<float>(SkillManager::GetAttackSkillValue());
                return (1.0f + attack / 100.0f) * static_cast<float>(Amount);
            }
        }
    }
    return static_cast<float>(Amount);
}

// Adds the rotation factors of the driving gears, multiplies by the amount and divides by the
// rotations per shot. Parents with factors 1 and 0.5, an amount of 4 and a threshold of 3 give 2.
float Gear::NetStat() const {
    // A gear that never fires shows no output rather than dividing by zero.
    if (RotationCountToFire == 0.0f) return 0.0f;
    float sum = 0.0f;
    for (const auto& r : parentGears) {
        if (const Gear* root = r.Get()) sum += root->NetRotationFactor;
    }
    return sum * GetEffectiveAmount() / RotationCountToFire;
}

// Rounds to two decimals and trims trailing zeros: 2.50 becomes "2.5/s" and 3.00 becomes "3/s".
// Infinite or undefined values are shown as 0.
std::string Gear::FormatStat(float perSweep) {
    if (!std::isfinite(perSweep)) perSweep = 0.0f;
    std::string s = fmt::format("{:.2f}", static_cast<double>(perSweep));
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The decimal point has stopped the trimming of zeros, so 100.00 ends as 100 and not as 1.
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative value such as -0.001 rounds to -0.00 and would otherwise keep its sign.
    if (s == "-0") s = "0";
    return s + "/s";
}

void Gear::RefreshStat() {
    Show(StatsObject, true);
    lastStatsAnimTrigger = "Pressed";
    if (TextView* text = StatsText.Get()) text->SetText(FormatStat(NetStat()));
}

// Output figures are visible only outside combat. The meter is emptied on entering combat and
// filled on leaving it, except during a cooldown, when its animation owns it.
void Gear::OnCombatMode(GameManager::GameState st) {
    const bool combat = st == GameManager::GameState::Combat;
    Show(StatsObject, !combat);
    if (!isCoolingDown) SetMeter(combat ? 0.0f : 1.0f);
    if (!combat) RefreshStat();
}

// Only weapons are limited; perks and numbers keep the value as given.
int Gear::ClampAmountForCurrentType(int value) const {
    return gearType == GearType::Weapon ? std::clamp(value, 1, MaxSimultaneousWeaponSpawns) : value;
}
int Gear::ClampMaxSpawnPerTurnForCurrentType(int value) const {
    if (gearType != GearType::Weapon) return value;
    // The same range rule that InitGear applies to a weapon's limit, so the two must change
    // together.
    return value >= 0 && value <= 9 ? value : MaxSimultaneousWeaponSpawns;
}
int Gear::ResolveSpawnCountPerActivation() const {
    return gearType == GearType::Weapon ? std::clamp(Amount, 1, MaxSimultaneousWeaponSpawns) : 1;
}

// ------------------------------------------------------------------------------------------ scale

void Gear::InitializeScale() {
    engine::Entity& e = GetEntity();
    auto& tweens = GetRuntime().Get<engine::Tweens>();
    // Stops all tweens on the entity, moves included, so a move meant to survive has to be started
    // after this call.
    tweens.KillTweensOf(&e);
    e.SetLocalScale(0.0f);
    tweens.Scale(&e, kGrownScale, kGrowSeconds).SetEase(engine::Ease::OutBack);
}

// Shrinks the gear and pools it once the animation has finished. The callback holds a reference,
// since the gear may be gone by then, and killing the tween also cancels the return.
void Gear::ScaleAndKill() {
    engine::Entity& e = GetEntity();
    auto& tweens = GetRuntime().Get<engine::Tweens>();
    tweens.KillTweensOf(&e);
    engine::Ref<Gear> self(this);
    tweens.Scale(&e, 0.0f, kShrinkSeconds).OnComplete([self] {
        if (Gear* g = self.Get()) g->ReturnToPool();
    });
}

}  // namespace game

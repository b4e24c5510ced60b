// GridLocker: a paid lock over some cells, open for good once bought; GridEnvironment: the layout's
// locks, loaded and set up on its first frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/world/world_pointer_handler.h"
#include "game/shell/views.h"

#include <string>
#include <vector>

namespace game {

class GridLocker : public engine::WorldPointerHandler {
public:
    std::string lockerIndex = "Locker1";
    std::vector<engine::Ref<engine::Collider>> gridColliders;
    int price = 100;  // battle coins
    engine::Ref<TextView> priceTxt;
    bool isUnlocked = false;

    std::string PlayerPrefKey() const;
    void LoadState();
    void SaveState();
    void Init();
    void OnClick();
    void Unlock();
    bool IsUnlocked() const { return isUnlocked; }
    void SetUnlocked(bool unlocked);

    void OnTap(const engine::WorldPointer&) override { OnClick(); }

private:
    void SetColliders(bool enabled);
    // The lock's picture and touch area: its own object, which stays in the world while locked.
    void ShowLock(bool shown);
};

class GridEnvironment : public engine::Component {
public:
    std::vector<engine::Ref<GridLocker>> gridLockers;

    void OnStart() override;
    void SaveAllLockers();
};

}  // namespace game

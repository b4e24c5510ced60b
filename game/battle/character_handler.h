// CharacterHandler: a fighter as far as the battle session needs one today: alive or dead, its death
// event, its revive and its place. UnifiedCharacterHandler is the player's fighter; CharacterHandlerPool
// hands out enemies.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "game/battle/character_types.h"

namespace game {

class CharacterHandler : public engine::Component {
public:
    CharacterType characterType = CharacterType::Melee;
    engine::Event<CharacterHandler*> OnDied;

    bool isAlive() const { return alive_; }
    // Brings the fighter back with its object active; raises nothing.
    virtual void Revive() {
        GetEntity().SetActive(true);
        alive_ = true;
    }
    // The fighter falls once; a dead fighter does not die again.
    void Die() {
        if (!alive_) return;
        alive_ = false;
        OnDied.Raise(this);
    }

private:
    bool alive_ = true;
};

class UnifiedCharacterHandler : public CharacterHandler {
public:
    UnifiedCharacterHandler() { characterType = CharacterType::Melee; }
};

class CharacterHandlerPool : public engine::Component {
public:
    bool poolInitialized = false;
    void InitPool() { poolInitialized = true; }
};

}  // namespace game

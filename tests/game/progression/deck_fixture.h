// A returning player's profile on the real content, stopped on the start-up screen: the deck, the
// catalogue and the balances exist, and no deck mark is set until a test sets one.
#pragma once

#include "game/core/init.h"
#include "game/economy/coin_manager_global.h"
#include "game/progression/deck_manager.h"
#include "tests/game/game_test_support.h"

#include <initializer_list>
#include <string>

namespace game::testing {

class DeckFixture : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        Prefs().SetInt("NewPlayer", 1);
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{SourceData().string()}));
        deck = DeckManager::Instance();
        ASSERT_NE(deck, nullptr);
        deck->DeckChanged.Subscribe([this] { ++deckChanges; });
    }

    static void UnlockWeapons(std::initializer_list<WeaponType> types) {
        for (WeaponType t : types) WeaponsDataAll::UnlockWeapon(t);
    }
    static void UnlockPerks(std::initializer_list<PerkType> types) {
        for (PerkType t : types) PerksDataAll::UnlockPerk(t);
    }
    bool HasKey(const std::string& key) { return Prefs().HasKey(key); }

    DeckManager* deck = nullptr;
    int deckChanges = 0;
};

}  // namespace game::testing

// The saved run: its record round trip, and restoring it at the battle's start.
#include "game/core/save_manager.h"
#include "engine/store/json_record.h"
#include "game/core/game_save_popup.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/coins_manager.h"
#include "tests/game/battle_rig.h"

namespace game {
namespace {

using testing::BattleTest;
using testing::GameTest;

// Checks the saved run at two levels. The SaveManager tests work on the stored state directly: the
// record text kept under the GameSave preference and, separately, the level index read through
// Init::GameSaved(), where -1 means no run. The RestoreTest cases then take such a run through the
// home screen's question or straight into a battle and look at the wave, place and coins that come
// out. A run is usable only when its text parses, its level matches and its wave exists, so most
// cases spoil one of these and expect a start from nothing.
class SaveManagerTest : public GameTest {};

TEST_F(SaveManagerTest, RecordRoundTripAndClear) {
    StartRuntime();
    EXPECT_FALSE(SaveManager::HasSavedGame());
    EXPECT_EQ(Init::GameSaved(), -1);
    // The record has no member for the level. SaveGame takes it from the current selection and
    // stores it beside the record, so the selection has to be made before the save for GameSaved()
    // to read 3.
    Init::SetCurrentLevelSelected(3);
    const SaveManager::GameSaveData saved{4, 250, {1.5f, -2.0f, 0.0f}, {}};
    SaveManager::SaveGame(saved);
    EXPECT_TRUE(SaveManager::HasSavedGame());
    EXPECT_EQ(Init::GameSaved(), 3);
    EXPECT_EQ(SaveManager::LoadGame(), saved);
    // The members in the record's order.
    EXPECT_EQ(Prefs().GetString("GameSave"),
              R"({"waveIndex":4,"coins":250,"playerPosition":{"x":1.5,"y":-2.0,"z":0.0},"cardStates":[]})");

    // Clearing has to drop both the record and its level index. If one stayed behind, a later
    // check would see half a run.
    SaveManager::ClearSavedGame();
    EXPECT_FALSE(SaveManager::HasSavedGame());
    EXPECT_EQ(Init::GameSaved(), -1);
    EXPECT_FALSE(Init::WasGameSaved());
    EXPECT_FALSE(SaveManager::LoadGame());
}

TEST_F(SaveManagerTest, UnreadableRecordsReadAsNoSavedRun) {
    StartRuntime();
    engine::LogCapture log;
    // One text for each way to fail: empty, cut off in the middle, an array instead of an object,
    // a member of the wrong type, and a required member left out.
    const char* texts[] = {
        "", "{\"waveIndex\":2", "[1,2]",
        R"({"waveIndex":"two","coins":0,"playerPosition":{"x":0,"y":0,"z":0},"cardStates":[]})",
        R"({"coins":0,"playerPosition":{"x":0,"y":0,"z":0},"cardStates":[]})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Prefs().SetString("GameSave", text);
        // True even for the empty and the malformed texts: this asks whether a record is stored,
        // not whether it can be read. Code that needs a usable run has to look at what LoadGame
        // returns.
        EXPECT_TRUE(SaveManager::HasSavedGame());
        EXPECT_FALSE(SaveManager::LoadGame());
    }
    // Five texts but four errors, because the empty one is refused without a message.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u)
        << "every malformed text is logged; an empty one is just empty";
}

// A run continues only on the level it was saved on, at one of that level's waves.
TEST_F(SaveManagerTest, ARunOfAnotherLevelOrWaveReadsAsNoSavedRun) {
    StartRuntime();
    struct Case {
        int savedLevel, waveIndex, level, totalWaves;
        bool continues;
    };
    // Wave indices count from zero, so with 10 waves index 9 is the last that continues and 10 is
    // already one too far. The rows with saved levels 8 and 1 have a valid wave and fail on the
    // level alone; the last row has a saved level of -1, which matches no level.
    const Case cases[] = {
        {2, 9, 2, 10, true},   {2, 0, 2, 10, true}, {2, -1, 2, 10, false}, {2, 10, 2, 10, false},
        {2, 99, 2, 10, false}, {8, 3, 1, 6, false}, {1, 3, 8, 11, false},  {-1, 3, 0, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "saved on " << c.savedLevel << " at wave " << c.waveIndex << ", level " << c.level);
        // SaveGame also writes the selected level as the run's level, so the case's own level must
        // be set after it. In the opposite order the save would overwrite it.
        SaveManager::SaveGame({c.waveIndex, 0, {}, {}});
        Init::SetGameSaved(c.savedLevel);
        EXPECT_EQ(SaveManager::LoadGameForLevel(c.level, c.totalWaves).has_value(), c.continues);
    }
    // Capturing starts only after the table, whose rows already cause these same two warnings. An
    // earlier capture would let the checks below pass without the two calls made here.
    engine::LogCapture log;
    SaveManager::SaveGame({10, 0, {}, {}});
    Init::SetGameSaved(0);
    SaveManager::LoadGameForLevel(0, 10);
    Init::SetGameSaved(8);
    SaveManager::LoadGameForLevel(1, 10);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning,
                     "SaveManager: saved run ignored: wave index 10 is not one of the level's 10 waves."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "SaveManager: saved run ignored: it was saved on level index 8, not on 1."));
    EXPECT_TRUE(SaveManager::HasSavedGame()) << "ignoring a run does not delete it";
}

TEST_F(SaveManagerTest, StartingAnotherLevelDiscardsTheRunStartingItsOwnKeepsIt) {
    StartRuntime();
    engine::LogCapture log;
    SaveManager::DiscardRunOfOtherLevel(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 0u) << "no run, nothing to say";
    SaveManager::SaveGame({1, 0, {}, {}});
    Init::SetGameSaved(3);
    // The argument is the level being started. Level 3 against a run of level 3 leaves the run
    // alone; level 4 below removes the record and its level index together.
    SaveManager::DiscardRunOfOtherLevel(3);
    EXPECT_TRUE(SaveManager::HasSavedGame());
    SaveManager::DiscardRunOfOtherLevel(4);
    EXPECT_FALSE(SaveManager::HasSavedGame());
    EXPECT_EQ(Init::GameSaved(), -1);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info,
                     "SaveManager: saved run of level index 3 discarded: level index 4 was started."));
}

// Restores runs inside real battles. Some tests go through the home screen and its question, the
// others use EnterBattle with a callback that writes the profile the battle is to find.
class RestoreTest : public BattleTest {
protected:
    void EnterSavedBattle(const std::string& record, int coins) {
        EnterBattle(0, 0, [&] {
            Prefs().SetString("GameSave", record);
            Prefs().SetInt("GameSaved", 0);
            Prefs().SetInt("Coins", coins);
        });
    }
};

TEST_F(RestoreTest, ContinuingASavedRunStartsAtItsWaveAndPlace) {
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    Prefs().SetInt("Coins", 70);
    // The run and the profile must be in the preferences before the game is installed, since the
    // home screen decides from them whether to ask. The saved 100 coins differ from the profile's
    // 70 on purpose, so that the last check can tell which of the two was kept.
    SaveManager::SaveGame({3, 100, {1.0f, 2.0f, 0.0f}, {}});
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    runtime->Tick();
    auto* popup = runtime->FindComponent<GameSavePopup>();
    ASSERT_NE(popup, nullptr) << "the question is shown";
    // The text counts waves from one: saved index 3 is shown as wave 4.
    EXPECT_EQ(popup->infoText->Text(), "Continue from wave 4?");
    ASSERT_TRUE(popup->continueButton->Press());
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    runtime->Tick();
    // This battle was opened by the popup and not by EnterBattle, so the session is taken from the
    // singleton and not from the fixture's own pointer.
    GameManager* session = GameManager::Instance();
    EXPECT_EQ(session->waveManager->currentWaveIndex, 3) << "set before the wave controller started";
    EXPECT_EQ(session->playerCH->GetEntity().Position(), glm::vec3(1.0f, 2.0f, 0.0f));
    // The request to continue is used up by the restore. Left set, it would apply to the next
    // battle as well.
    EXPECT_FALSE(Init::instance()->loadingSavedGame);
    // The coins spent since the save are not refunded.
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 70);
}

TEST_F(RestoreTest, RestoringNeverCreatesOrDestroysProfileCoins) {
    // One amount below the saved 100 and one above it, so neither a refund of spent coins nor a
    // loss of earned ones can go unnoticed.
    for (int coinsNow : {70, 400}) {
        SCOPED_TRACE(coinsNow);
        EnterBattle(0, 0, [&] {
            Prefs().SetInt("Coins", 100);
            SaveManager::SaveGame({2, CoinManagerGlobal::Coins(), {}, {}});
            Prefs().SetInt("Coins", coinsNow);  // spent or earned on the home screen since
        });
        // The battle was entered as a new one, so the restore is asked for by hand. It moves the
        // open battle to wave index 2 and must leave the profile's coins as they are.
        Init::instance()->loadingSavedGame = true;
        gm->RestoreGame();
        EXPECT_EQ(waves->currentWaveIndex, 2);
        EXPECT_EQ(Prefs().GetInt("Coins", 0), coinsNow);
    }
}

// The saved run's coins are the profile coins: their owner is the one asked and told, whatever
// happens to the battle coins.
TEST_F(RestoreTest, TheSavedRunsCoinsBelongToTheProfileCoinManager) {
    EnterBattle(0, 0, [&] {
        Prefs().SetInt("Coins", 120);
        SaveManager::SaveGame({2, 120, {}, {}});
    });
    // Both counters are attached once the battle is open, so events raised while entering it are
    // not counted.
    int profileChanges = 0, battleChanges = 0;
    CoinManagerGlobal::Instance()->OnCoinValueChanged.Subscribe([&] { ++profileChanges; });
    gm->coinsmanager->OnmoneyValueChanged.Subscribe([&] { ++battleChanges; });
    // The profile's event is raised once although the saved 120 equals the 120 already there, so
    // listeners must not take the event as proof of a different amount.
    gm->RestoreGame();
    EXPECT_EQ(profileChanges, 1) << "the profile coin labels refresh";
    EXPECT_EQ(battleChanges, 0) << "the battle coins did not change";

    // With the battle's coin manager gone, SaveGame can still fill in the coins because it reads
    // them from the profile.
    gm->coinsmanager = engine::Ref<CoinsManager>{};
    gm->SaveGame();
    auto record = SaveManager::LoadGame();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->coins, 120) << "recorded without a battle coin manager too";
}

TEST_F(RestoreTest, AnInvalidSavedRunStartsTheBattleFromItsFirstWave) {
    // A wave index far past the end, a negative one, and a text that breaks off inside a member
    // name.
    const std::string records[] = {
        R"({"waveIndex":57,"coins":0,"playerPosition":{"x":0,"y":0,"z":0},"cardStates":[]})",
        R"({"waveIndex":-3,"coins":0,"playerPosition":{"x":0,"y":0,"z":0},"cardStates":[]})",
        R"({"waveIndex":2,"coins":0,"playerPos)",
    };
    for (const std::string& record : records) {
        SCOPED_TRACE(record);
        // A new capture for each record, so every one of the three has to leave its own message.
        engine::LogCapture log;
        StartRuntime();
        Prefs().SetInt("NewPlayer", 1);
        Prefs().SetString("GameSave", record);
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->Tick();
        EXPECT_FALSE(IsShown(runtime->FindComponent<GameSavePopup>(true))) << "nothing to continue";
        Init::instance()->loadingSavedGame = true;  // as if continued anyway
        Init::instance()->LoadGame();
        ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
        runtime->Tick();
        EXPECT_EQ(GameManager::Instance()->waveManager->currentWaveIndex, 0);
        // The flag is cleared after a refused restore too, not just after a successful one.
        EXPECT_FALSE(Init::instance()->loadingSavedGame);
        // Either level counts: a run that parses but is refused gives a warning, a text that
        // cannot be parsed gives an error.
        EXPECT_GE(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 1u);
    }
}

TEST_F(RestoreTest, DecliningTheSavedRunDeletesIt) {
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    SaveManager::SaveGame({1, 0, {}, {}});
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    runtime->Tick();
    auto* popup = runtime->FindComponent<GameSavePopup>();
    ASSERT_NE(popup, nullptr);
    int closed = 0;
    popup->OnClosed.Subscribe([&] { ++closed; });
    // Declining removes the record and its level index, reports the closing exactly once and stays
    // on the home screen; no battle is opened.
    ASSERT_TRUE(popup->cancelButton->Press());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(SaveManager::HasSavedGame());
    EXPECT_EQ(Init::GameSaved(), -1);
    EXPECT_FALSE(IsShown(popup));
    EXPECT_FALSE(runtime->ScreenChangePending());
}

TEST_F(RestoreTest, EveryEndedBattleClearsTheSavedRun) {
    EnterBattle(0, 0, [&] { SaveManager::SaveGame({1, 0, {}, {}}); });
    gm->OnFail();
    // The check waits 1.1 seconds of game time, so it covers the ending as a whole and not just
    // the moment of the call.
    RunGameSeconds(1.1f);
    EXPECT_FALSE(SaveManager::HasSavedGame());
    // The lost battle has already cleared its run, so the win needs a newly saved one. Without it
    // the last check would hold before anything was won.
    EnterBattle(0, 0, [&] { SaveManager::SaveGame({1, 0, {}, {}}); });
    // An index equal to the number of waves is one past the last, which is how a won battle stands
    // when OnWin is called.
    waves->currentWaveIndex = waves->GetTotalWaves();
    gm->OnWin();
    RunGameSeconds(1.1f);
    EXPECT_FALSE(SaveManager::HasSavedGame());
}

}  // namespace
}  // namespace game

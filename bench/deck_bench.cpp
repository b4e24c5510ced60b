// The deck screen's rebuild: every deck change (a choose, a remove, an upgrade) makes the slots and the
// whole collection grid again from the stored marks. Measured as one change plus the frame that
// destroys the old cards, on the real home screen with the real content, headless.
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "game/game.h"
#include "game/progression/deck_displayer.h"
#include "game/progression/deck_manager.h"
#include "game/screens/screens.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

void DeckChangeAndFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("cogstorm_deck_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        engine::Runtime runtime(engine::RuntimeConfig{true, dir.string(), 1});
        auto& prefs = runtime.Get<engine::ProfileStore>().Store();
        prefs.SetInt("NewPlayer", 1);  // a returning player: the home screen, not the first battle
        for (const char* w : {"Bullet", "Arrow", "Knife", "Stone"}) {
            prefs.SetInt(std::string("WeaponUnlocked_") + w, 1);
            prefs.SetInt(std::string("WeaponDeck_") + w, 1);
        }
        for (const char* p : {"Health", "Coins"}) {
            prefs.SetInt(std::string("PerkUnlocked_") + p, 1);
            prefs.SetInt(std::string("PerkDeck_") + p, 1);
        }
        if (!game::InstallGame(runtime)) {
            state.SkipWithError("the game did not install");
            return;
        }
        for (int i = 0; i < 200 && runtime.CurrentScreen() != game::screens::kHomeScreen; ++i) runtime.Tick();
        runtime.RunFrames(3);
        auto* nav = runtime.FindComponent<game::ButtonSelectionManager>();
        game::PanelButtons* deckButton = nav ? nav->Find("DeckPanel") : nullptr;
        if (!deckButton) {
            state.SkipWithError("no deck panel on the home screen");
            return;
        }
        deckButton->Activate();
        runtime.RunFrames(30);
        game::DeckManager* deck = game::DeckManager::Instance();
        auto* screen = runtime.FindComponent<game::DeckDisplayer>();
        for (auto _ : state) {
            deck->ToggleWeapon(game::WeaponType::Bullet);  // out, or back in
            runtime.Tick();
        }
        state.counters["cards"] = static_cast<double>(screen ? screen->Entries().size() : 0);
    }
    std::filesystem::remove_all(dir);
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(DeckChangeAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

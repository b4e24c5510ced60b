/*
 * Sets up an empty runtime for the game in one ordered pass: authored data first, then art,
 * services and the screens, ending with the start-up screen.
 */
#include "game/game.h"

#include "engine/core/log.h"
#include "game/art/art.h"
#include "game/content/content_dir.h"
#include "game/content/game_content.h"
#include "game/core/game_services.h"
#include "game/screens/screens.h"

namespace game {

bool InstallGame(engine::Runtime& runtime, const GameOptions& options) {
    // The screen indices are fixed (home 1, battle 2): they only hold on a runtime without screens.
    if (runtime.ScreenCount() != 0) {
        engine::Log::Error("InstallGame needs a runtime without screens; this one has {}.",
                           runtime.ScreenCount());
        return false;
    }
    // Loading comes before any registration, so data that fails to load returns false with no art
    // or screens added by this call.
    if (!runtime.Get<GameContent>().Load(ResolveContentDir(options.contentDir))) return false;
    art::InstallArt(runtime);
    runtime.Get<GameServices>();
    runtime.AddScreen("Startup", screens::BuildStartupScreen);
    runtime.AddScreen("Home", screens::BuildHomeScreen);
    runtime.AddScreen("Battle", screens::BuildBattleScreen);
    runtime.StartScreen(screens::kStartupScreen);
    return true;
}

}  // namespace game

#include "game/core/game_services.h"

#include "engine/services/local_ad_service.h"
#include "game/content/game_content.h"

namespace game {

GameServices::GameServices(engine::Runtime& runtime)
    : ads_(std::make_unique<engine::LocalAdService>(runtime.Queue())),
      haptics_(std::make_unique<engine::HapticsService>()) {
    const std::string& dataDir = runtime.Config().dataDir;
    // Deployment settings shipped with the content, overridden by the player's data folder.
    const GameContent* content = runtime.Find<GameContent>();
    settings_ = engine::Settings::LoadLayered(
        {content ? content->Dir() : std::filesystem::path(), std::filesystem::path(dataDir)});
    auto& local = static_cast<engine::LocalAdService&>(*ads_);
    local.SetLoadsFail(settings_.AdNoFill());
    // The local service's analytics back-end is the game's own: its events land in the same file.
    local.SetEventSink([this](std::string_view name, const engine::EventParams& params) {
        if (analytics_) analytics_->Event(name, params);
    });
    if (dataDir.empty()) {
        // No data folder, no file: a run without one must never write beside the working directory.
        analytics_ = std::make_unique<engine::RecordingAnalytics>();
    } else {
        analytics_ = std::make_unique<engine::JsonLinesAnalytics>(dataDir, systemClock_);
    }
}

GameServices::~GameServices() = default;

GameServices& GameServices::Current() {
    return engine::Runtime::Current()->Get<GameServices>();
}

}  // namespace game

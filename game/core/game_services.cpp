#include "game/core/game_services.h"

#include "engine/services/local_ad_service.h"

namespace game {

GameServices::GameServices(engine::Runtime& runtime)
    : ads_(std::make_unique<engine::LocalAdService>(runtime.Queue())),
      haptics_(std::make_unique<engine::HapticsService>()) {
    const std::string& dataDir = runtime.Config().dataDir;
    if (dataDir.empty()) {
        // No data folder, no file: a run without one must never write beside the working directory.
        analytics_ = std::make_unique<engine::RecordingAnalytics>();
    } else {
        analytics_ = std::make_unique<engine::JsonLinesAnalytics>(dataDir, systemClock_);
        settings_ = engine::Settings::Load(dataDir);
    }
}

GameServices::~GameServices() = default;

GameServices& GameServices::Current() { return engine::Runtime::Current()->Get<GameServices>(); }

}  // namespace game

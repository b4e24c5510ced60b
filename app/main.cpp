// cogstorm: opens the profile, builds the start-up screen and runs the game in a window, or headless.
#include "app_options.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"

#include <cstdio>

namespace {

constexpr int kDefaultHeadlessFrames = 180;  // three seconds of game

struct BootProbe : engine::Component {
    void OnStart() override { engine::Log::Info("Start-up screen running"); }
};

int RunHeadless(engine::Runtime& runtime, const app::AppOptions& options) {
    const int frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
    runtime.RunFrames(frames);
    std::printf("cogstorm headless: %d frames, %.2f s of game time, screen %d (%s), %zu objects, seed %llu\n",
                frames, runtime.GetTime().time, runtime.CurrentScreen(),
                runtime.ScreenName(runtime.CurrentScreen()).c_str(), runtime.Entities().size(),
                static_cast<unsigned long long>(options.seed));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto exitCode = app::ParseOptions(argc, argv, options)) return *exitCode;

    engine::Runtime runtime(engine::RuntimeConfig{options.headless, options.dataDir, options.seed});
    auto& profile = runtime.Get<engine::ProfileStore>();
    engine::Log::Info("Profile at {}", profile.Store().Path().string());

    runtime.AddScreen("Startup", [](engine::Runtime& rt) { rt.CreateEntity("Boot")->AddComponent<BootProbe>(); });
    runtime.StartScreen(0);
    const int code = RunHeadless(runtime, options);
    profile.Store().Flush();
    return code;
}

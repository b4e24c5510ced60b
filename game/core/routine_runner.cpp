#include "game/core/routine_runner.h"

#include "engine/core/runtime.h"

namespace game {

RoutineRunner& RoutineRunner::Instance() {
    engine::Runtime* runtime = engine::Runtime::Current();
    RoutineRunner* runner = _instance.Get();
    // A runner of an earlier runtime (tests make one per case) is gone with it; never reuse it.
    if (!runner || runner->IsDestroying() || &runner->GetRuntime() != runtime) {
        engine::Entity* host = runtime->CreateEntity("RoutineRunner");
        host->KeepAcrossScreens();
        runner = host->AddComponent<RoutineRunner>();
        _instance = runner;
    }
    return *runner;
}

}  // namespace game

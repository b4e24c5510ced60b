// RoutineRunner: a persistent host for timed routines that no screen object owns (timed pool returns).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class RoutineRunner : public engine::Component {
public:
    // Created on first use in the current runtime, on an object that survives screen changes.
    static RoutineRunner& Instance();

    engine::RoutineId Run(engine::Routine routine) { return StartRoutine(std::move(routine)); }

private:
    inline static engine::Ref<RoutineRunner> _instance;
};

}  // namespace game

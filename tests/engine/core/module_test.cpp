// Runtime modules: made on first use, injected before it, never swapped under their users.
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace engine;

struct Backend : Module {
    explicit Backend(Runtime&, int v = 1) : value(v) {}
    int value;
};

TEST(ModuleTest, AnInjectedModuleIsTheOneFound) {
    Runtime rt;
    Backend& injected = rt.Install(std::make_unique<Backend>(rt, 2));
    EXPECT_EQ(&rt.Get<Backend>(), &injected);
    EXPECT_EQ(injected.value, 2);
}

TEST(ModuleTest, ReplacingAModuleInUseIsRefusedWithAnError) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Runtime rt;
    Backend& inUse = rt.Get<Backend>();  // a component holding it now would dangle after a swap
    Backend& got = rt.Install(std::make_unique<Backend>(rt, 7));
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(&got, &inUse);
    EXPECT_EQ(rt.Find<Backend>(), &inUse);
    EXPECT_EQ(inUse.value, 1);  // still alive and untouched (the sanitizers watch this)
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "Runtime: the module (anonymous namespace)::Backend is already installed and may "
                     "be in use; a replacement is refused (install it before anything reaches it)"));
}

}  // namespace

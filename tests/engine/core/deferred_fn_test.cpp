// DeferredFn: what a delayed call keeps alive is kept exactly once, moved or not, small or large.
#include "engine/core/deferred_fn.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

using engine::DeferredFn;

// A capture that counts how many of it are alive.
struct Tracked {
    explicit Tracked(int* alive) : alive(alive) { ++*alive; }
    Tracked(const Tracked& o) : alive(o.alive) { ++*alive; }
    Tracked(Tracked&& o) noexcept : alive(o.alive) { ++*alive; }
    ~Tracked() { --*alive; }
    int* alive;
};

template <std::size_t Padding>
DeferredFn Make(int* alive, int* calls) {
    struct Pad {
        char bytes[Padding];
    };
    return DeferredFn([t = Tracked(alive), calls, pad = Pad{}] {
        (void)pad;
        (void)t;
        ++*calls;
    });
}

class DeferredFnTest : public ::testing::TestWithParam<bool> {};

TEST_P(DeferredFnTest, MovesCallsAndDropsItsCaptureOnce) {
    const bool large = GetParam();  // beyond the inline buffer: kept in recycled storage
    int alive = 0, calls = 0;
    {
        DeferredFn a = large ? Make<DeferredFn::kInlineSize>(&alive, &calls) : Make<1>(&alive, &calls);
        EXPECT_EQ(alive, 1);
        DeferredFn b = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(alive, 1);
        b();
        DeferredFn c;
        c = std::move(b);
        c();
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(alive, 1);
        c = Make<1>(&alive, &calls);  // the old capture goes, the new one comes
        EXPECT_EQ(alive, 1);
        c.Reset();
        EXPECT_EQ(alive, 0);
        c();  // an empty one does nothing
        EXPECT_EQ(calls, 2);
        DeferredFn d = large ? Make<DeferredFn::kInlineSize>(&alive, &calls) : Make<1>(&alive, &calls);
    }
    EXPECT_EQ(alive, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DeferredFnTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Large" : "Inline"; });

TEST(DeferredFn, AnEmptyFunctionOrNullIsNoCall) {
    EXPECT_FALSE(DeferredFn(std::function<void()>()));
    EXPECT_FALSE(DeferredFn(static_cast<void (*)()>(nullptr)));
    EXPECT_FALSE(DeferredFn(nullptr));
    int calls = 0;
    DeferredFn f(std::function<void()>([&] { ++calls; }));
    f();
    EXPECT_EQ(calls, 1);
}

}  // namespace

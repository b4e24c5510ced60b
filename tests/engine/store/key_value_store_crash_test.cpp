// A writer process is killed with SIGKILL at random moments while it commits whole states; every
// reopen must read back exactly one whole state, no older than the last commit the writer reported.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "tests/engine/store/temp_dir.h"

namespace {

using engine::KeyValueStore;

constexpr int kRounds = 300;
constexpr int kMaxKillDelayMicroseconds = 6000;
constexpr int kSlots = 8;

std::string TextOf(int k) {
    // Lengths up to a few pages, so that some states spill into overflow pages.
    return "state " + std::to_string(k) + ":" +
           std::string(100 + (k % 13) * 700, static_cast<char>('a' + k % 26));
}

// State k: every key derived from k. Every seventh state starts with a reset, so that a DeleteAll and
// the rewrite after it must commit together.
void WriteState(KeyValueStore& store, int k) {
    if (k % 7 == 0) store.DeleteAll();
    store.SetInt("k", k);
    for (int i = 0; i < kSlots; ++i) store.SetInt("slot" + std::to_string(i), k * 10 + i);
    store.SetFloat("half", static_cast<float>(k) * 0.5f);
    store.SetString("text", TextOf(k));
    if (k % 2 == 1) {
        store.SetInt("odd", k);
    } else {
        store.DeleteKey("odd");
    }
}

::testing::AssertionResult ReadsAsOneWholeState(const KeyValueStore& store, int& k) {
    if (!store.HasKey("k")) {
        k = 0;
        for (const char* key : {"slot0", "half", "text", "odd"}) {
            if (store.HasKey(key)) return ::testing::AssertionFailure() << "no k, yet " << key << " exists";
        }
        return ::testing::AssertionSuccess();
    }
    k = store.GetInt("k");
    for (int i = 0; i < kSlots; ++i) {
        const int slot = store.GetInt("slot" + std::to_string(i), -1);
        if (slot != k * 10 + i)
            return ::testing::AssertionFailure() << "k=" << k << " but slot" << i << "=" << slot;
    }
    if (store.GetFloat("half", -1.0f) != static_cast<float>(k) * 0.5f)
        return ::testing::AssertionFailure() << "k=" << k << " but half=" << store.GetFloat("half", -1.0f);
    if (store.GetString("text") != TextOf(k))
        return ::testing::AssertionFailure()
               << "k=" << k << " but text starts " << store.GetString("text").substr(0, 20);
    if (store.HasKey("odd") != (k % 2 == 1) || (k % 2 == 1 && store.GetInt("odd") != k))
        return ::testing::AssertionFailure() << "k=" << k << " but odd is wrong";
    return ::testing::AssertionSuccess();
}

[[noreturn]] void RunWriter(const std::filesystem::path& path, int reportFd) {
    engine::Log::SetConsoleEnabled(false);
    KeyValueStore store(path);
    int k = store.GetInt("k", 0);
    for (;;) {
        WriteState(store, ++k);
        // Reported only once committed: the parent may then insist on finding it.
        if (store.Flush() && write(reportFd, &k, sizeof k) != sizeof k) _exit(3);
    }
}

TEST(KeyValueStoreCrashTest, EveryKillLeavesTheLastCommittedStateWhole) {
    engine::testing::TempDir dir;
    const std::filesystem::path path = dir / "profile.db";
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> killDelay(0, kMaxKillDelayMicroseconds);
    int committed = 0;  // the newest state known to be committed

    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(path, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(killDelay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer died on its own in round " << round << " (status " << status << ")";
        int reported = 0;
        while (read(fds[0], &reported, sizeof reported) == sizeof reported)
            committed = std::max(committed, reported);
        close(fds[0]);

        KeyValueStore store(path);
        ASSERT_FALSE(store.WasRecovered()) << "round " << round;
        int k = -1;
        ASSERT_TRUE(ReadsAsOneWholeState(store, k)) << "round " << round;
        // The writer may have committed one state more than it managed to report.
        ASSERT_GE(k, committed) << "round " << round << ": a reported commit was lost";
        ASSERT_LE(k, committed + 1) << "round " << round;
        committed = k;
    }
    // Guards the test itself: kills that always came before the first commit would prove nothing.
    EXPECT_GT(committed, 0);
    RecordProperty("committedStates", committed);
}

}  // namespace

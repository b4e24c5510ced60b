// Work posted from anywhere on the main thread to run at the start of the next frame: how services
// deliver their notifications "on a later frame" without knowing the runtime.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

class FrameQueue {
public:
    void Post(std::function<void()> fn) { pending_.push_back(std::move(fn)); }

    // Runs what was posted before this call; work posted while running waits for the next call.
    void RunPending() {
        running_.swap(pending_);
        for (auto& fn : running_) {
            if (fn) fn();
        }
        running_.clear();
    }

    bool Empty() const { return pending_.empty(); }
    void Clear() { pending_.clear(); }

private:
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace engine

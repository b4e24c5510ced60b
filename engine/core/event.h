// Multicast event: synchronous delivery in subscription order. Handlers may subscribe and unsubscribe
// (themselves or others) during delivery; a subscription tied to an owner ends when the owner is
// destroyed, at once, not at the end of the frame.
#pragma once

#include "engine/core/ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... A>
class Event {
public:
    using Handler = std::function<void(A...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(Handler fn) { return Add(nullptr, std::move(fn)); }
    // The handler is dropped once `owner` (an entity or component) has been destroyed.
    template <class O>
    Subscription Subscribe(O* owner, Handler fn) {
        return Add(Ref<const Object>(static_cast<const Object*>(owner)), std::move(fn), owner != nullptr);
    }

    void Unsubscribe(Subscription& sub) {
        Remove(sub.id);
        sub.id = 0;
    }
    void Unsubscribe(const Subscription& sub) { Remove(sub.id); }
    // Ends every subscription of one owner.
    template <class O>
    void UnsubscribeAll(O* owner) {
        const Object* key = static_cast<const Object*>(owner);
        for (auto& e : entries_) {
            if (e.ownerKey == key) e.removed = true;
        }
        Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.removed = true;
        Compact();
    }

    // Handlers added during delivery are first called by the next Raise; removed ones are not called.
    void Raise(A... args) {
        const std::size_t count = entries_.size();
        ++depth_;
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].removed) continue;
            // An owner destroyed earlier in this frame is still in memory until the frame ends, but
            // it has left the game: it hears nothing more.
            if (entries_[i].owned && OwnerGone(entries_[i])) {
                entries_[i].removed = true;
                continue;
            }
            // Copy the handler: a handler that unsubscribes itself must still finish running.
            std::shared_ptr<Handler> fn = entries_[i].fn;
            (*fn)(args...);
        }
        --depth_;
        Compact();
    }
    void operator()(A... args) { Raise(args...); }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : entries_) {
            if (!e.removed && (!e.owned || !OwnerGone(e))) ++n;
        }
        return n;
    }

private:
    struct Entry {
        std::uint64_t id;
        Ref<const Object> owner;
        const Object* ownerKey;
        bool owned;
        bool removed;
        std::shared_ptr<Handler> fn;
    };

    static bool OwnerGone(const Entry& e) {
        const Object* owner = e.owner.Get();
        return !owner || owner->IsDestroying();
    }

    Subscription Add(Ref<const Object> owner, Handler fn, bool owned = false) {
        const std::uint64_t id = ++lastId_;
        const Object* key = owner.Get();
        entries_.push_back(
            Entry{id, std::move(owner), key, owned, false, std::make_shared<Handler>(std::move(fn))});
        return Subscription{id};
    }
    void Remove(std::uint64_t id) {
        if (id == 0) return;
        for (auto& e : entries_) {
            if (e.id == id) e.removed = true;
        }
        Compact();
    }
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed || (e.owned && OwnerGone(e)); });
    }

    std::vector<Entry> entries_;
    std::uint64_t lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine

// ProfileStore: the runtime module that owns the player's key-value store (profile.db in the data
// folder) and commits it at screen changes (once the old screen's objects are gone and the new one is
// built, so that what they wrote on their way out is in), on losing focus and at exit. A commit that
// found the profile locked by another program is tried again at the end of every frame until it lands.
#pragma once

#include "engine/core/runtime.h"
#include "engine/store/key_value_store.h"

#include <memory>

namespace engine {

class ProfileStore : public Module {
public:
    static constexpr const char* kFileName = "profile.db";

    // Opens <data dir>/profile.db; without a data folder the profile lives in a throw-away folder.
    explicit ProfileStore(Runtime& runtime, KeyValueStoreOptions options = {});
    ~ProfileStore() override;

    KeyValueStore& Store() { return *store_; }

    void OnEndOfFrame() override;
    void OnFocusChanged(bool focused) override;
    void OnShutdown() override;

private:
    std::unique_ptr<KeyValueStore> store_;
};

// The store of the runtime that is alive now.
KeyValueStore& Prefs();

}  // namespace engine

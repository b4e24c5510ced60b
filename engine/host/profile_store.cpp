/*
 * Decides where the key-value store lives and when its changes are flushed. The path is worked out
 * while store_ is being initialised, before the constructor body subscribes to screen loads, so
 * the handler finds a store.
 */
#include "engine/host/profile_store.h"

#include "engine/core/log.h"

#include <filesystem>
#include <string>

#include <unistd.h>
#include <system_error>
#include <utility>

namespace engine {

namespace {
std::filesystem::path StorePath(const RuntimeConfig& config) {
    std::error_code ec;
    if (config.dataDir.empty()) {
        // No data folder: a throw-away profile, so a run without one never touches the player's.
        static int counter = 0;
        // The process id separates runs and the counter separates stores within one run, so two
        // scratch profiles do not share a folder.
        auto dir = std::filesystem::temp_directory_path(ec) /
                   ("cogstorm-scratch-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir, ec);
        return dir / ProfileStore::kFileName;
    }
    std::filesystem::create_directories(config.dataDir, ec);
    // A failure is only logged; the path is still returned and the open goes ahead with it.
    if (ec) Log::Error("Cannot create the data folder {}: {}", config.dataDir, ec.message());
    return std::filesystem::path(config.dataDir) / ProfileStore::kFileName;
}
}  // namespace

ProfileStore::ProfileStore(Runtime& runtime, KeyValueStoreOptions options)
    : store_(KeyValueStore::Open(StorePath(runtime.Config()), std::move(options))) {
    runtime.OnScreenLoaded.Subscribe([this](int) { store_->Flush(); });
}

ProfileStore::~ProfileStore() {
    store_->FlushBeforeExit();
}

void ProfileStore::OnEndOfFrame() {
    // Without a pending lock a frame costs just this check.
    if (store_->IsWaitingForLock()) store_->Flush();
}

void ProfileStore::OnFocusChanged(bool focused) {
    if (!focused) store_->Flush();
}

void ProfileStore::OnShutdown() {
    store_->FlushBeforeExit();
}

KeyValueStore& Prefs() {
    return Runtime::Current()->Get<ProfileStore>().Store();
}

}  // namespace engine

// The player's profile: a persistent key-value store of 32-bit ints, 32-bit floats and texts on SQLite.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Reads come from memory (the whole table is loaded at open); writes stay in memory until Flush commits
// them all in one transaction. A killed process therefore loses at most the writes since the last
// Flush, and WAL mode with full syncing keeps the file whole whatever the moment of the kill.
//
// A file that cannot be opened, fails its check or holds something else is moved aside to
// "<name>.damaged-YYYYMMDD-HHMMSS" (with its -wal and -shm) and a fresh profile starts; when even that
// fails the store keeps working in memory only. Construction never fails. Main thread only.
class KeyValueStore {
public:
    explicit KeyValueStore(std::filesystem::path path);
    static std::unique_ptr<KeyValueStore> Open(std::filesystem::path path);
    ~KeyValueStore();  // flushes
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A key holding a value of another type reads as the default.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every pending write in one transaction. Returns false (and keeps the writes pending for
    // the next call) when the commit failed or the store runs in memory only.
    bool Flush();
    bool HasPendingWrites() const { return anyDirty_; }

    const std::filesystem::path& Path() const { return path_; }
    // True when a damaged file was moved aside at open; MovedAsidePath() names where it went.
    bool WasRecovered() const { return recovered_; }
    const std::filesystem::path& MovedAsidePath() const { return movedAsidePath_; }
    // False when not even a fresh file could be made: values then live only as long as the process.
    bool IsPersistent() const { return db_ != nullptr; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct Entry {
        Value value;
        bool present = true;  // false: deleted, the delete not yet committed
        bool dirty = false;
    };

    bool OpenAndLoad(std::string& reason);
    bool Check(bool& empty, std::string& reason);
    bool EnableWal(std::string& reason);
    bool CreateSchema(std::string& reason);
    bool PrepareStatements(std::string& reason);
    bool LoadEntries(std::string& reason);
    bool MoveAside(const std::string& reason);
    void CloseDb(bool leaveFilesAsFound = false);
    bool Commit();

    const Entry* Find(std::string_view key) const;
    Entry& Slot(std::string_view key);
    void MarkDirty(Entry& entry);

    std::filesystem::path path_;
    std::filesystem::path movedAsidePath_;
    bool recovered_ = false;
    bool memoryOnlyReported_ = false;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    std::map<std::string, Entry, std::less<>> entries_;
    bool anyDirty_ = false;
    bool clearPending_ = false;  // DeleteAll since the last commit
};

}  // namespace engine

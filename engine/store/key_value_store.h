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

struct KeyValueStoreOptions {
    // Name of a registered SQLite file layer to open the profile through; empty for the default one.
    // Tests put a layer here that counts disk syncs or behaves like a read-only disk.
    std::string vfs;
};

// Reads come from memory (the whole table is loaded at open); writes stay in memory until Flush commits
// them all in one transaction. A killed process therefore loses at most the writes since the last
// Flush, and WAL mode with full syncing keeps the file whole whatever the moment of the kill.
//
// At open, a file is damaged only when SQLite or the check says so (not a database, malformed, another
// program's, a folder in its place): it is moved aside to "<name>.damaged-YYYYMMDD-HHMMSS" (with its
// -wal and -shm) and a fresh profile starts. A file that reads cleanly but cannot be written (read-only
// file, folder or disk) is used read-only with one warning: the progress is shown, new writes are kept
// in memory only. When nothing can be read or made, the store keeps working in memory only.
// Construction never fails. Main thread only.
class KeyValueStore {
public:
    explicit KeyValueStore(std::filesystem::path path, KeyValueStoreOptions options = {});
    static std::unique_ptr<KeyValueStore> Open(std::filesystem::path path, KeyValueStoreOptions options = {});
    ~KeyValueStore();  // flushes, waiting a while for a lock held by another program
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Defers every Flush made while it lives to its end, so that a group of writes that each flush
    // (a new player's seeding) commits, and syncs the disk, once. Scopes nest; the outermost commits.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& store_;
    };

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

    // Commits every pending write in one transaction. Never waits for a lock: while another program
    // holds the profile's write lock it returns false at once, keeps the writes pending and reports
    // IsWaitingForLock() so that the owner retries on a later frame. Also false (writes kept) when the
    // commit failed or the store is not writable. Inside a Batch it only marks the flush for the
    // batch's end and returns true.
    bool Flush();
    // Flush for the end of the program: waits once, up to the busy timeout, for a held lock, since no
    // frame is waiting and the writes would otherwise be lost.
    bool FlushBeforeExit();
    bool HasPendingWrites() const { return anyDirty_; }
    // A flush found the profile locked by another program; the writes wait for the next Flush.
    bool IsWaitingForLock() const { return waitingForLock_; }
    // Transactions committed to the file since open (the schema's creation not counted).
    std::uint64_t CommitCount() const { return commitCount_; }

    const std::filesystem::path& Path() const { return path_; }
    // True when a damaged file was moved aside at open; MovedAsidePath() names where it went.
    bool WasRecovered() const { return recovered_; }
    const std::filesystem::path& MovedAsidePath() const { return movedAsidePath_; }
    // True when the file's values were read but it cannot be written: nothing will be saved.
    bool IsReadOnly() const { return readOnly_; }
    // False when writes cannot reach a file (read-only, or memory only): values then live only as long
    // as the process.
    bool IsPersistent() const { return db_ != nullptr; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct Entry {
        Value value;
        bool present = true;  // false: deleted, the delete not yet committed
        bool dirty = false;
    };
    // Why an open failed; `damage` when the file itself is at fault rather than the way to it.
    struct Failure {
        std::string reason;
        bool damage = false;
    };

    bool OpenWritable(Failure& failure);
    bool OpenReadOnly(Failure& failure);
    bool OpenDb(const std::string& name, int flags, Failure& failure);
    bool Check(bool& empty, Failure& failure);
    bool EnableWal(Failure& failure);
    bool CreateSchema(Failure& failure);
    bool PrepareStatements(Failure& failure);
    bool LoadEntries(Failure& failure);
    void Fail(Failure& failure, int code) const;
    bool MoveAside(const std::string& reason);
    void CloseDb(bool leaveFilesAsFound = false);
    bool Commit();

    const Entry* Find(std::string_view key) const;
    Entry& Slot(std::string_view key);
    void MarkDirty(Entry& entry);

    std::filesystem::path path_;
    KeyValueStoreOptions options_;
    std::filesystem::path movedAsidePath_;
    bool recovered_ = false;
    bool readOnly_ = false;
    bool memoryOnlyReported_ = false;
    bool existedAtOpen_ = false;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    std::map<std::string, Entry, std::less<>> entries_;
    bool anyDirty_ = false;
    bool clearPending_ = false;  // DeleteAll since the last commit

    int batchDepth_ = 0;
    bool flushDeferred_ = false;
    bool waitingForLock_ = false;
    bool exitWaitSpent_ = false;
    std::uint64_t commitCount_ = 0;
};

}  // namespace engine

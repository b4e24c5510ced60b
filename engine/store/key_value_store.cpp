#include "engine/store/key_value_store.h"

#include <sqlite3.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

// Marks our files so that another program's database in the profile's place is recognised as such
// rather than read as an empty profile.
constexpr int kApplicationId = 0x436F6753;  // "CogS"
// Raise with a migration step in Check when the table changes.
constexpr int kSchemaVersion = 1;
// Waiting is fine while the profile opens and at exit; a flush during the frames never waits.
constexpr int kBusyTimeoutMs = 2000;

enum class Kind : int { Int = 0, Float = 1, Text = 2 };

bool IsLockCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// First column of the first row, as text. Returns SQLite's code; SQLITE_DONE when there was no row.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return sqlite3_extended_errcode(db);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out = text ? text : "";
        rc = SQLITE_OK;
    } else if (rc != SQLITE_DONE) {
        rc = sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(stmt);
    return rc;
}

int StepDone(sqlite3* db, sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);  // the bound texts are borrowed
    return rc;
}

std::string DamagedStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// The file as an SQLite URI that opens it without locks or companions. Every byte but the plain ones
// is escaped, so that no character of the path can read as a URI parameter.
std::string ImmutableUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += fmt::format("%{:02X}", c);
        }
    }
    return uri + "?immutable=1";
}

// SQLite's companions of a database file; a stale one beside a fresh file would be replayed into it.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Opening and recovery

KeyValueStore::KeyValueStore(std::filesystem::path path, KeyValueStoreOptions options)
    : path_(std::move(path)), options_(std::move(options)) {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    existedAtOpen_ = std::filesystem::exists(path_, ec);

    Failure writable;
    if (OpenWritable(writable)) return;
    CloseDb(/*leaveFilesAsFound=*/true);
    entries_.clear();

    Failure readable;
    if (!writable.damage) {
        if (OpenReadOnly(readable)) {
            // Everything is read; keeping the file open would only hold its locks.
            CloseDb(/*leaveFilesAsFound=*/true);
            readOnly_ = true;
            Log::Warning(
                "KeyValueStore: profile {} cannot be written ({}). Your progress is shown, but nothing "
                "from this session will be saved.",
                path_.string(), writable.reason);
            return;
        }
        CloseDb(/*leaveFilesAsFound=*/true);
        entries_.clear();
        if (!readable.damage) {
            // Locked, unreadable or in a folder that cannot be reached: the file may be whole, so it
            // stays where it is for the next start.
            Log::Error("KeyValueStore: cannot open profile {} ({}); progress will not be saved.",
                       path_.string(), writable.reason);
            return;
        }
    }

    const std::string& reason = writable.damage ? writable.reason : readable.reason;
    if (!MoveAside(reason)) return;
    recovered_ = true;
    existedAtOpen_ = false;
    Failure fresh;
    if (!OpenWritable(fresh)) {
        CloseDb(/*leaveFilesAsFound=*/true);
        entries_.clear();
        Log::Error("KeyValueStore: cannot start a fresh profile at {} ({}); progress will not be saved.",
                   path_.string(), fresh.reason);
    }
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(std::filesystem::path path, KeyValueStoreOptions options) {
    return std::make_unique<KeyValueStore>(std::move(path), std::move(options));
}

KeyValueStore::~KeyValueStore() {
    FlushBeforeExit();
    CloseDb();
}

void KeyValueStore::Fail(Failure& failure, int code) const {
    failure.reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    const int primary = code & 0xff;
    std::error_code ec;
    failure.damage = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
    if (primary == SQLITE_CANTOPEN && std::filesystem::is_directory(path_, ec)) {
        failure.reason = "a folder is in its place";
        failure.damage = true;
    }
}

bool KeyValueStore::OpenDb(const std::string& name, int flags, Failure& failure) {
    const int rc =
        sqlite3_open_v2(name.c_str(), &db_, flags, options_.vfs.empty() ? nullptr : options_.vfs.c_str());
    if (rc != SQLITE_OK) {
        Fail(failure, db_ ? sqlite3_extended_errcode(db_) : rc);
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return true;
}

bool KeyValueStore::OpenWritable(Failure& failure) {
    if (!OpenDb(path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure)) return false;
    // Nothing is written before the checks pass: a file that is moved aside stays as it was found.
    bool empty = false;
    if (!Check(empty, failure)) return false;
    // The file has read cleanly: whatever fails from here is the way to the disk, not the file.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        failure = {"the file is read-only", false};
        return false;
    }
    if (!EnableWal(failure) || (empty && !CreateSchema(failure))) {
        failure.damage = false;
        return false;
    }
    if (!PrepareStatements(failure) || !LoadEntries(failure)) return false;
    if (empty && existedAtOpen_)
        Log::Warning("KeyValueStore: profile {} is empty; started a fresh profile in it.", path_.string());
    sqlite3_busy_timeout(db_, 0);
    return true;
}

bool KeyValueStore::OpenReadOnly(Failure& failure) {
    bool empty = false;
    if (OpenDb(path_.string(), SQLITE_OPEN_READONLY, failure) && Check(empty, failure) &&
        (empty || LoadEntries(failure)))
        return true;
    if (failure.damage) return false;
    // A WAL file cannot be read in a folder where SQLite may not create its -shm. Without a -wal
    // holding commits the main file is the whole profile, and it is read as a file that cannot change.
    std::error_code ec;
    const auto walSize = std::filesystem::file_size(WithSuffix(path_, "-wal"), ec);
    if (!ec && walSize > 0) return false;
    CloseDb(/*leaveFilesAsFound=*/true);
    entries_.clear();
    Failure immutable;
    if (OpenDb(ImmutableUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, immutable) &&
        Check(empty, immutable) && (empty || LoadEntries(immutable)))
        return true;
    if (immutable.damage) failure = immutable;
    return false;
}

bool KeyValueStore::Check(bool& empty, Failure& failure) {
    // The first statement that reads the header is where a file that is no database shows itself.
    // The full check, not the quick one: only it compares the indexes with the table, and an index
    // that misses a key makes the next commit write that key a second time.
    std::string check;
    if (int rc = QueryText(db_, "PRAGMA integrity_check(1)", check); rc != SQLITE_OK) {
        Fail(failure, rc);
        return false;
    }
    if (check != "ok") {
        failure = {"check failed: " + check, true};
        return false;
    }
    std::string tables, applicationId, version;
    for (auto [sql, out] :
         {std::pair{"SELECT count(*) FROM sqlite_master", &tables},
          std::pair{"PRAGMA application_id", &applicationId}, std::pair{"PRAGMA user_version", &version}}) {
        if (int rc = QueryText(db_, sql, *out); rc != SQLITE_OK) {
            Fail(failure, rc);
            return false;
        }
    }
    empty = tables == "0";
    if (empty) return true;
    if (applicationId != std::to_string(kApplicationId)) {
        failure = {"it holds another program's database", true};
        return false;
    }
    if (version != std::to_string(kSchemaVersion)) {
        failure = {"unknown profile version " + version, true};
        return false;
    }
    return true;
}

bool KeyValueStore::EnableWal(Failure& failure) {
    std::string mode;
    if (int rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) {
        Fail(failure, rc);
        return false;
    }
    if (mode != "wal") {
        failure = {"cannot switch to WAL mode (journal mode is " + mode + ")", false};
        return false;
    }
    if (int rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        Fail(failure, rc);
        return false;
    }
    return true;
}

bool KeyValueStore::CreateSchema(Failure& failure) {
    // One transaction, so that a kill during creation leaves either no table or the whole schema.
    const std::string create = fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
        "PRAGMA application_id={};"
        "PRAGMA user_version={};"
        "COMMIT;",
        kApplicationId, kSchemaVersion);
    if (int rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        Fail(failure, sqlite3_extended_errcode(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool KeyValueStore::PrepareStatements(Failure& failure) {
    const auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK)
            return true;
        Fail(failure, sqlite3_extended_errcode(db_));
        return false;
    };
    return prepare(
               "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
               &upsert_) &&
           prepare("DELETE FROM entries WHERE key = ?1", &deleteOne_) &&
           prepare("DELETE FROM entries", &deleteAll_);
}

bool KeyValueStore::LoadEntries(Failure& failure) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM entries", -1, &stmt, nullptr) != SQLITE_OK) {
        Fail(failure, sqlite3_extended_errcode(db_));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        const auto kind = static_cast<Kind>(sqlite3_column_int(stmt, 1));
        const int type = sqlite3_column_type(stmt, 2);
        Value value;
        bool readable = true;
        if (kind == Kind::Int && type == SQLITE_INTEGER) {
            const std::int64_t wide = sqlite3_column_int64(stmt, 2);
            readable = wide >= std::numeric_limits<std::int32_t>::min() &&
                       wide <= std::numeric_limits<std::int32_t>::max();
            value = static_cast<std::int32_t>(wide);
        } else if (kind == Kind::Float && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            value = static_cast<float>(sqlite3_column_double(stmt, 2));
        } else if (kind == Kind::Float && type == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
        } else if (kind == Kind::Text && type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            value = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
        } else {
            readable = false;
        }
        if (!readable) {
            Log::Warning("KeyValueStore: skipping unreadable value of '{}' in {}", key, path_.string());
            continue;
        }
        entries_.insert_or_assign(std::move(key), Entry{std::move(value), true, false});
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        Fail(failure, sqlite3_extended_errcode(db_));
        return false;
    }
    return true;
}

bool KeyValueStore::MoveAside(const std::string& reason) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) {
        // Nothing to move: the folder itself is the trouble.
        Log::Error("KeyValueStore: cannot open profile {} ({}); progress will not be saved.", path_.string(),
                   reason);
        return false;
    }
    const std::filesystem::path base = WithSuffix(path_, ".damaged-" + DamagedStamp());
    std::filesystem::path aside = base;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
        // fmt rather than "-" + std::to_string(n): g++ 12 at -O3 reports a false overlap in the latter.
        aside = WithSuffix(base, fmt::format("-{}", n));
    }
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        Log::Error(
            "KeyValueStore: profile {} is damaged ({}) and cannot be moved to {} ({}); progress will not "
            "be saved.",
            path_.string(), reason, aside.string(), ec.message());
        return false;
    }
    for (std::string_view suffix : kCompanions) {
        const std::filesystem::path companion = WithSuffix(path_, suffix);
        if (!std::filesystem::exists(std::filesystem::symlink_status(companion, ec))) continue;
        std::filesystem::rename(companion, WithSuffix(aside, suffix), ec);
        if (ec) std::filesystem::remove(companion, ec);
    }
    movedAsidePath_ = aside;
    Log::Error("KeyValueStore: profile {} is damaged ({}); moved it to {} and started a fresh profile.",
               path_.string(), reason, aside.string());
    return true;
}

void KeyValueStore::CloseDb(bool leaveFilesAsFound) {
    for (sqlite3_stmt** stmt : {&upsert_, &deleteOne_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    // Closing the last connection normally checkpoints the WAL into the file and deletes it, which
    // would write into a damaged file and throw away the newest commits of one that is moved aside.
    if (db_ && leaveFilesAsFound) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Values

const KeyValueStore::Entry* KeyValueStore::Find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it != entries_.end() && it->second.present ? &it->second : nullptr;
}

KeyValueStore::Entry& KeyValueStore::Slot(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end())
        it = entries_.emplace(std::string(key), Entry{std::int32_t{0}, false, false}).first;
    return it->second;
}

void KeyValueStore::MarkDirty(Entry& entry) {
    entry.dirty = true;
    anyDirty_ = true;
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const Entry* entry = Find(key);
    const auto* value = entry ? std::get_if<std::int32_t>(&entry->value) : nullptr;
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const Entry* entry = Find(key);
    const auto* value = entry ? std::get_if<float>(&entry->value) : nullptr;
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Entry* entry = Find(key);
    const auto* value = entry ? std::get_if<std::string>(&entry->value) : nullptr;
    return value ? *value : std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

// The setters leave the entry alone when the value is unchanged, so that writing the same values every
// frame neither allocates nor makes the next Flush commit anything.
void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    Entry& entry = Slot(key);
    const auto* current = std::get_if<std::int32_t>(&entry.value);
    if (entry.present && current && *current == value) return;
    entry.value = value;
    entry.present = true;
    MarkDirty(entry);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Entry& entry = Slot(key);
    const auto* current = std::get_if<float>(&entry.value);
    // Bitwise, so that NaN counts as unchanged and -0 as a change.
    if (entry.present && current &&
        std::bit_cast<std::uint32_t>(*current) == std::bit_cast<std::uint32_t>(value))
        return;
    entry.value = value;
    entry.present = true;
    MarkDirty(entry);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Entry& entry = Slot(key);
    if (auto* current = std::get_if<std::string>(&entry.value)) {
        if (entry.present && *current == value) return;
        current->assign(value);  // reuses the text's buffer
    } else {
        entry.value.emplace<std::string>(value);
    }
    entry.present = true;
    MarkDirty(entry);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.present) return;
    it->second.present = false;
    MarkDirty(it->second);
}

void KeyValueStore::DeleteAll() {
    entries_.clear();
    clearPending_ = true;
    anyDirty_ = true;
}

// ---------------------------------------------------------------------------------------------------
// Committing

KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(store) {
    ++store_.batchDepth_;
}

KeyValueStore::Batch::~Batch() {
    if (--store_.batchDepth_ > 0 || !store_.flushDeferred_) return;
    store_.flushDeferred_ = false;
    store_.Flush();
}

bool KeyValueStore::Flush() {
    if (batchDepth_ > 0) {
        flushDeferred_ = true;
        return true;
    }
    if (!anyDirty_) return true;
    if (!db_) {
        // A read-only profile said so once at open; saying it at every flush helps nobody.
        if (!readOnly_ && !memoryOnlyReported_) {
            Log::Error("KeyValueStore: {} cannot be saved; the profile lives in memory only.",
                       path_.string());
            memoryOnlyReported_ = true;
        }
        return false;
    }
    if (!Commit()) return false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        it->second.dirty = false;
        it = it->second.present ? std::next(it) : entries_.erase(it);
    }
    anyDirty_ = false;
    clearPending_ = false;
    return true;
}

bool KeyValueStore::FlushBeforeExit() {
    // One wait is enough: the exit hooks call this one after another, and a lock that outlasted the
    // first wait would only delay the exit again.
    if (!db_ || exitWaitSpent_) return Flush();
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    const bool ok = Flush();
    sqlite3_busy_timeout(db_, 0);
    if (!ok && waitingForLock_) {
        exitWaitSpent_ = true;
        Log::Error(
            "KeyValueStore: {} is still locked by another program; the writes since the last save are lost.",
            path_.string());
    }
    return ok;
}

bool KeyValueStore::Commit() {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && clearPending_) rc = StepDone(db_, deleteAll_);
    for (auto it = entries_.begin(); rc == SQLITE_OK && it != entries_.end(); ++it) {
        const std::string& key = it->first;
        const Entry& entry = it->second;
        if (!entry.dirty) continue;
        sqlite3_stmt* stmt = entry.present ? upsert_ : deleteOne_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (entry.present) {
            if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
                sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Int));
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const auto* f = std::get_if<float>(&entry.value)) {
                sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Float));
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                const auto& text = std::get<std::string>(entry.value);
                sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Text));
                sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        rc = StepDone(db_, stmt);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        if (waitingForLock_)
            Log::Info("KeyValueStore: {} is free again; the kept writes are saved.", path_.string());
        waitingForLock_ = false;
        ++commitCount_;
        return true;
    }
    const std::string reason = sqlite3_errmsg(db_);
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (IsLockCode(rc)) {
        // Another program (a second copy of the game, a backup tool) holds the write lock. Waiting for
        // it here would stall the frame, so the writes wait instead and a later frame tries again.
        if (!waitingForLock_)
            Log::Warning(
                "KeyValueStore: {} is locked by another program; the writes are kept and saved once it "
                "lets go.",
                path_.string());
        waitingForLock_ = true;
        return false;
    }
    Log::Error("KeyValueStore: could not save {} ({}); the writes stay pending for the next flush.",
               path_.string(), reason);
    return false;
}

}  // namespace engine

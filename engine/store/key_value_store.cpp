#include "engine/store/key_value_store.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

// Marks our files so that another program's database in the profile's place is recognised as such
// rather than read as an empty profile.
constexpr int kApplicationId = 0x436F6753;  // "CogS"
// Raise with a migration step in Check when the table changes.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

enum class Kind : int { Int = 0, Float = 1, Text = 2 };

bool Exec(sqlite3* db, const char* sql, std::string& reason) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    reason = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// First column of the first row, as text; false when the statement fails or returns nothing.
bool QueryText(sqlite3* db, const char* sql, std::string& out, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    const int rc = sqlite3_step(stmt);
    bool ok = false;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out = text ? text : "";
        ok = true;
    } else {
        reason = rc == SQLITE_DONE ? std::string("no result from: ") + sql : sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return ok;
}

bool QueryInt(sqlite3* db, const char* sql, std::int64_t& out, std::string& reason) {
    std::string text;
    if (!QueryText(db, sql, text, reason)) return false;
    out = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

bool StepDone(sqlite3* db, sqlite3_stmt* stmt, std::string& reason) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);  // the bound texts are borrowed
    return rc == SQLITE_DONE;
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

// SQLite's companions of a database file; a stale one beside a fresh file would be replayed into it.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Opening and recovery

KeyValueStore::KeyValueStore(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);

    std::string reason;
    if (OpenAndLoad(reason)) return;
    CloseDb(/*leaveFilesAsFound=*/true);
    entries_.clear();

    if (!MoveAside(reason)) return;
    recovered_ = true;
    std::string freshReason;
    if (!OpenAndLoad(freshReason)) {
        CloseDb(/*leaveFilesAsFound=*/true);
        entries_.clear();
        Log::Error("KeyValueStore: cannot start a fresh profile at {} ({}); progress will not be saved.",
                   path_.string(), freshReason);
    }
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(std::filesystem::path path) {
    return std::make_unique<KeyValueStore>(std::move(path));
}

KeyValueStore::~KeyValueStore() {
    Flush();
    CloseDb();
}

bool KeyValueStore::OpenAndLoad(std::string& reason) {
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Nothing is written before the checks pass: a file that is moved aside stays as it was found.
    bool empty = false;
    if (!Check(empty, reason) || !EnableWal(reason)) return false;
    if (empty && !CreateSchema(reason)) return false;
    return PrepareStatements(reason) && LoadEntries(reason);
}

bool KeyValueStore::Check(bool& empty, std::string& reason) {
    // The first statement that reads the header is where a file that is no database shows itself.
    std::string check;
    if (!QueryText(db_, "PRAGMA quick_check", check, reason)) return false;
    if (check != "ok") {
        reason = "check failed: " + check;
        return false;
    }
    std::int64_t tables = 0;
    if (!QueryInt(db_, "SELECT count(*) FROM sqlite_master", tables, reason)) return false;
    empty = tables == 0;
    if (empty) return true;
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    if (!QueryInt(db_, "PRAGMA application_id", applicationId, reason)) return false;
    if (!QueryInt(db_, "PRAGMA user_version", version, reason)) return false;
    if (applicationId != kApplicationId) {
        reason = "it holds another program's database";
        return false;
    }
    if (version != kSchemaVersion) {
        reason = "unknown profile version " + std::to_string(version);
        return false;
    }
    return true;
}

bool KeyValueStore::EnableWal(std::string& reason) {
    std::string mode;
    if (!QueryText(db_, "PRAGMA journal_mode=WAL", mode, reason)) return false;
    if (mode != "wal") {
        reason = "cannot switch to WAL mode (journal mode is " + mode + ")";
        return false;
    }
    return Exec(db_, "PRAGMA synchronous=FULL", reason);
}

bool KeyValueStore::CreateSchema(std::string& reason) {
    // One transaction, so that a kill during creation leaves either no table or the whole schema.
    const std::string create =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
        "PRAGMA application_id=" +
        std::to_string(kApplicationId) +
        ";"
        "PRAGMA user_version=" +
        std::to_string(kSchemaVersion) +
        ";"
        "COMMIT;";
    if (Exec(db_, create.c_str(), reason)) return true;
    std::string ignored;
    Exec(db_, "ROLLBACK", ignored);
    return false;
}

bool KeyValueStore::PrepareStatements(std::string& reason) {
    const auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK)
            return true;
        reason = sqlite3_errmsg(db_);
        return false;
    };
    return prepare(
               "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
               &upsert_) &&
           prepare("DELETE FROM entries WHERE key = ?1", &deleteOne_) &&
           prepare("DELETE FROM entries", &deleteAll_);
}

bool KeyValueStore::LoadEntries(std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM entries", -1, &stmt, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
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
        reason = sqlite3_errmsg(db_);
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

bool KeyValueStore::Flush() {
    if (!anyDirty_) return true;
    if (!db_) {
        if (!memoryOnlyReported_) {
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

bool KeyValueStore::Commit() {
    std::string reason;
    bool ok = Exec(db_, "BEGIN IMMEDIATE", reason);
    if (ok && clearPending_) ok = StepDone(db_, deleteAll_, reason);
    for (auto it = entries_.begin(); ok && it != entries_.end(); ++it) {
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
        ok = StepDone(db_, stmt, reason);
    }
    if (ok && Exec(db_, "COMMIT", reason)) return true;
    if (reason.empty()) reason = sqlite3_errmsg(db_);
    std::string ignored;
    Exec(db_, "ROLLBACK", ignored);
    Log::Error("KeyValueStore: could not save {} ({}); the writes stay pending for the next flush.",
               path_.string(), reason);
    return false;
}

}  // namespace engine

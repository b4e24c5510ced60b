/*
 * Runs KeyValueStore against real SQLite files in a temporary folder and checks what survives a
 * reopen, what counts as a change, and what happens when the file is damaged, the disk is
 * read-only or another connection holds the write lock. Many tests write in an inner scope, let
 * the destructor close the store, then open a second one on the same path, so that values come
 * from disk and not from memory. Broken files are made with raw bytes or direct sqlite3 calls.
 * TestVfs, chosen by name in the options, plays the read-only disk and counts syncs and sleeps;
 * LogCapture counts the log lines.
 */
#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/store/temp_dir.h"
#include "tests/engine/store/test_vfs.h"

namespace {

using engine::KeyValueStore;
using engine::KeyValueStoreOptions;
using engine::LogCapture;
using engine::LogLevel;
using engine::testing::TempDir;
using engine::testing::TestVfs;

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Must stay above path, whose initializer uses it: members are built in the order of their
    // declaration.
    TempDir dir;
    std::filesystem::path path = dir / "profile.db";
};

// Covers the edges of each type: both int limits, a tiny float, infinity, NaN, an empty text, one
// longer than a 4096-byte page, and bytes outside ASCII.
TEST_F(KeyValueStoreTest, ValuesSurviveAReopen) {
    const std::string longText(10000, 'x');
    {
        KeyValueStore store(path);
        EXPECT_FALSE(store.WasRecovered());
        store.SetInt("coins", 1234);
        store.SetInt("min", std::numeric_limits<std::int32_t>::min());
        store.SetInt("max", std::numeric_limits<std::int32_t>::max());
        store.SetFloat("battleCoins", 12.75f);
        store.SetFloat("tiny", 1.0e-30f);
        store.SetFloat("infinite", std::numeric_limits<float>::infinity());
        // SQLite turns a NaN bound as a floating-point value into NULL, so its return as NaN
        // cannot be taken for granted.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetString("GameSave", R"({"waveIndex":3})");
        store.SetString("empty", "");
        store.SetString("Case Sensitive Key", "Zahnräder ⚙");
        store.SetString("long", longText);
        // The explicit lengths keep the nul bytes inside the views; without them the key would end
        // at "nul" and the value at "a".
        store.SetString(std::string_view("nul\0key", 7), std::string_view("a\0b", 3));
        EXPECT_TRUE(store.Flush());
        EXPECT_FALSE(store.HasPendingWrites());
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.GetInt("coins", -1), 1234);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetFloat("battleCoins"), 12.75f);
    EXPECT_EQ(store.GetFloat("tiny"), 1.0e-30f);
    EXPECT_EQ(store.GetFloat("infinite"), std::numeric_limits<float>::infinity());
    // NaN differs from itself, so EXPECT_EQ would fail even on a correct result.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetString("GameSave"), R"({"waveIndex":3})");
    EXPECT_TRUE(store.HasKey("empty"));
    // The default differs from the stored empty text, which tells a present but empty entry from
    // an absent one.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("Case Sensitive Key"), "Zahnräder ⚙");
    EXPECT_FALSE(store.HasKey("case sensitive key"));
    EXPECT_EQ(store.GetString("long"), longText);
    EXPECT_EQ(store.GetString(std::string_view("nul\0key", 7)), std::string("a\0b", 3));
}

// Reading with the wrong getter counts as missing: the int 5 is not widened to 5.0f, nor 2.5f cut
// to 2. The defaults differ from the stored values, so a silent conversion would show.
TEST_F(KeyValueStoreTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    KeyValueStore store(path);
    store.SetInt("anInt", 5);
    store.SetFloat("aFloat", 2.5f);
    store.SetString("aText", "7");

    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_EQ(store.GetFloat("absent", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("absent", "none"), "none");
    EXPECT_FALSE(store.HasKey("absent"));

    EXPECT_EQ(store.GetFloat("anInt", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("anInt", "d"), "d");
    EXPECT_EQ(store.GetInt("aFloat", -1), -1);
    EXPECT_EQ(store.GetInt("aText", -1), -1);  // no parsing of "7"
    EXPECT_EQ(store.GetFloat("aText", -1.0f), -1.0f);
}

TEST_F(KeyValueStoreTest, AKeyTakesTheTypeOfItsLastWrite) {
    {
        KeyValueStore store(path);
        store.SetInt("flag", 1);
        // Puts the int on disk first, so that the text written next has to replace an existing row
        // of another type.
        ASSERT_TRUE(store.Flush());
        store.SetString("flag", "on");
    }  // the destructor flushes
    KeyValueStore store(path);
    EXPECT_EQ(store.GetString("flag"), "on");
    EXPECT_EQ(store.GetInt("flag", -1), -1);
}

// Follows deletes through four stores on one file; each reopen shows what the previous store
// really committed.
TEST_F(KeyValueStoreTest, DeletesAreCommittedAndSurviveAReopen) {
    {
        KeyValueStore store(path);
        for (const char* key : {"a", "b", "c"}) store.SetInt(key, 1);
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("a");
        store.DeleteKey("never-there");
        // The delete shows at once, before the flush that commits it.
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", -1), -1);
        store.SetInt("d", 4);
        store.DeleteKey("d");  // written and deleted before any commit
        ASSERT_TRUE(store.Flush());
    }
    {
        KeyValueStore store(path);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("d"));
        // The reset and the write after it go into one flush. The reset must remove b and c but
        // not the later afterReset.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        store.SetString("afterReset", "kept");
        ASSERT_TRUE(store.Flush());
    }
    {
        KeyValueStore store(path);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("c"));
        EXPECT_EQ(store.GetString("afterReset"), "kept");
        // Here nothing is written after the reset, so the reset alone has to count as a change to
        // commit.
        store.DeleteAll();
        ASSERT_TRUE(store.Flush());
    }
    KeyValueStore store(path);
    EXPECT_FALSE(store.HasKey("afterReset"));
}

TEST_F(KeyValueStoreTest, UnflushedWritesAreReadFromMemoryAndCommittedAtDestruction) {
    auto store = KeyValueStore::Open(path);
    store->SetInt("level", 3);
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_EQ(store->GetInt("level"), 3);
    // Runs the destructor with the write still pending and no Flush called.
    store.reset();
    EXPECT_EQ(KeyValueStore(path).GetInt("level"), 3);
}

// Uses the size of the write-ahead log as evidence: a commit appends to it, so an unchanged size
// means that nothing was written.
TEST_F(KeyValueStoreTest, FlushWithNothingChangedWritesNothing) {
    KeyValueStore store(path);
    store.SetInt("coins", 10);
    store.SetFloat("speed", 1.5f);
    store.SetString("name", "gear");
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Flush());
    const std::filesystem::path wal = dir / "profile.db-wal";
    // Taken while the store is open, since SQLite normally deletes the -wal file when the last
    // connection closes.
    const auto walSize = std::filesystem::file_size(wal);

    // Rewriting the same values, as the game does every frame for some keys, is no change.
    store.SetInt("coins", 10);
    store.SetFloat("speed", 1.5f);
    store.SetString("name", "gear");
    // A plain == between the old and new NaN would report a change on every write; it has to count
    // as the same value.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.DeleteKey("absent");
    EXPECT_FALSE(store.HasPendingWrites());
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(std::filesystem::file_size(wal), walSize);

    // Checks the measure itself: a real change, here just a flipped sign, must make the file grow.
    store.SetFloat("speed", -1.5f);
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_TRUE(store.Flush());
    EXPECT_GT(std::filesystem::file_size(wal), walSize);
}

// Two levels are missing, a and b, so creating just the last one would not be enough.
TEST_F(KeyValueStoreTest, CreatesItsFolder) {
    const std::filesystem::path nested = dir / "a/b/profile.db";
    {
        KeyValueStore store(nested);
        store.SetInt("x", 1);
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_EQ(KeyValueStore(nested).GetInt("x"), 1);
}

TEST_F(KeyValueStoreTest, AnUnusableFolderKeepsTheProfileInMemory) {
    // A regular file stands where the folder should be, so the path below it can be neither
    // created nor opened.
    std::ofstream(dir / "not-a-folder") << "x";
    LogCapture log;
    KeyValueStore store(dir / "not-a-folder/profile.db");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.WasRecovered());
    store.SetInt("coins", 5);
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    // Failed flushes must not drop the writes or mark them as committed.
    EXPECT_TRUE(store.HasPendingWrites());
    // One line for the open, one for the first failed flush; later flushes stay quiet.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(KeyValueStoreTest, RowsThatDoNotFitTheirTypeAreSkippedNotFatal) {
    {
        // Creates the entries table that the raw INSERT statements below rely on.
        KeyValueStore store(path);
        store.SetInt("good", 7);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO entries VALUES('textAsInt', 0, 'seven');"
                           "INSERT INTO entries VALUES('tooWide', 0, 5000000000);"
                           "INSERT INTO entries VALUES('unknownKind', 9, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // Opened after the raw inserts and before the store, so that the warnings counted are those of
    // loading the rows: one for each of the three. 5000000000 is skipped because it exceeds the
    // 32-bit maximum 2147483647.
    LogCapture log;
    KeyValueStore store(path);
    EXPECT_FALSE(store.WasRecovered());
    EXPECT_EQ(store.GetInt("good"), 7);
    for (const char* key : {"textAsInt", "tooWide", "unknownKind"}) EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    store.SetInt("tooWide", 1);  // the next write replaces the bad row
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(KeyValueStore(path).GetInt("tooWide"), 1);
}

// ---------------------------------------------------------------------------------------------------
// Damaged files

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the caller opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Stream buffer iterators copy the bytes as they are, with no skipping of white space. A file that
// does not exist reads as an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The formula gives the same bytes on each run, starting 0, 138, 25. A SQLite file starts with the
// letter S, so the header is already wrong. The stray -wal lets a test follow what becomes of
// companion files.
void MakeGarbage(const std::filesystem::path& path) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
    WriteBytes(path, bytes);
    WriteBytes(path.string() + "-wal", "not a wal either");
}

// 400 texts of 200 bytes make at least 80000 bytes, many pages of 4096. Cutting the file in half
// therefore leaves the header in place but loses pages that it still counts.
void MakeTruncated(const std::filesystem::path& path) {
    {
        KeyValueStore store(path);
        for (int i = 0; i < 400; ++i)
            store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    }  // closing checkpoints everything into the main file
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

// A sound database that belongs to something else: SQLite opens it without complaint, and only its
// tables show that it is no profile.
void MakeOtherSchema(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Renames the key in the primary-key index only, so that the table still holds "Coins" while the index
// no longer finds it: the next commit of "Coins" would then insert a second row. The quick check does
// not compare an index with its table, so it passes such a file.
void MakeDamagedIndex(const std::filesystem::path& path) {
    {
        KeyValueStore store(path);
        store.SetInt("Coins", 88);
        store.SetInt("Diamonds", 5);
    }  // closing checkpoints everything into the main file
    std::string bytes = ReadBytes(path);
    constexpr std::size_t kPage = 4096;  // SQLite's default page size
    int changed = 0;
    for (auto at = bytes.find("Coins"); at != std::string::npos; at = bytes.find("Coins", at + 1)) {
        const std::size_t page = at / kPage;
        // The first byte of a b-tree page tells its type, except on the first page, where the
        // 100-byte file header comes before it. A match at offset 9000 lies on page 2, whose type
        // byte is at 8192.
        const auto type = static_cast<unsigned char>(bytes[page * kPage + (page == 0 ? 100 : 0)]);
        if (type != 0x0A) continue;  // 0x0A: a leaf page of an index
        // Turns "Coins" into "Coinz", which keeps the length and still sorts before "Diamonds".
        // The index stays well formed and merely disagrees with its table.
        bytes[at + 4] = 'z';
        ++changed;
    }
    // One row has one index entry. Any other count means that the file is not laid out as this
    // helper assumes.
    ASSERT_EQ(changed, 1);
    WriteBytes(path, bytes);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // Confirms the premise of the case: the quick check alone does not notice this damage.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void MakeDirectory(const std::filesystem::path& path) {
    std::filesystem::create_directory(path);
}

// make receives a path where nothing exists yet and leaves the damaged thing there; name becomes
// the suffix of the test's name.
struct DamageCase {
    const char* name;
    void (*make)(const std::filesystem::path&);
};

// The fixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DamagedProfileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<DamageCase> {};

// Whatever the damage, the old content must survive byte for byte under the new name, while the
// store starts empty and can save again.
TEST_P(DamagedProfileTest, IsMovedAsideAndAFreshProfileStarts) {
    GetParam().make(path);
    const bool wasFile = std::filesystem::is_regular_file(path);
    // Read before the store opens, as the comparison needs the bytes from before the move. A
    // directory has none, hence wasFile.
    const std::string original = wasFile ? ReadBytes(path) : "";

    LogCapture log;
    std::filesystem::path aside;
    {
        KeyValueStore store(path);
        EXPECT_TRUE(store.WasRecovered());
        EXPECT_TRUE(store.IsPersistent());
        // Kept outside the scope because the file is examined after the store has closed.
        aside = store.MovedAsidePath();
        // key1 is among the keys MakeTruncated wrote: rows that might still be readable are not
        // carried over.
        EXPECT_FALSE(store.HasKey("key1"));
        store.SetInt("NewPlayer", 1);
        EXPECT_TRUE(store.Flush());
    }

    EXPECT_TRUE(
        std::regex_match(aside.filename().string(), std::regex(R"(profile\.db\.damaged-\d{8}-\d{6})")))
        << aside;
    ASSERT_TRUE(std::filesystem::exists(aside));
    if (wasFile) {
        EXPECT_TRUE(ReadBytes(aside) == original);  // not EXPECT_EQ: it would print the whole file
    }
    const std::vector<engine::LogLine> lines = log.Lines();
    // Also guarantees that the search below finds a line, so error can be dereferenced. The copy
    // in lines must outlive that iterator.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const auto error =
        std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.level == LogLevel::Error; });
    EXPECT_NE(error->text.find(path.string()), std::string::npos) << error->text;
    EXPECT_NE(error->text.find(aside.string()), std::string::npos) << error->text;

    // The recovery must happen once: its fresh file opens as an ordinary profile.
    KeyValueStore reopened(path);
    EXPECT_FALSE(reopened.WasRecovered());
    EXPECT_EQ(reopened.GetInt("NewPlayer"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedProfileTest,
                         ::testing::Values(DamageCase{"Garbage", MakeGarbage},
                                           DamageCase{"Truncated", MakeTruncated},
                                           DamageCase{"OtherSchema", MakeOtherSchema},
                                           DamageCase{"DamagedIndex", MakeDamagedIndex},
                                           DamageCase{"DirectoryInItsPlace", MakeDirectory}),
                         [](const auto& info) { return std::string(info.param.name); });

// A -wal belongs to its database by name. It has to take the new name along with the file, or the
// fresh profile would start beside a foreign log.
TEST_F(KeyValueStoreTest, CompanionFilesMoveWithTheDamagedFileAndNamesNeverCollide) {
    MakeGarbage(path);
    std::filesystem::path first;
    {
        LogCapture log;
        KeyValueStore store(path);
        first = store.MovedAsidePath();
    }
    EXPECT_EQ(ReadBytes(first.string() + "-wal"), "not a wal either");
    EXPECT_NE(ReadBytes(path.string() + "-wal"), "not a wal either");

    MakeGarbage(path);  // damaged again within the same second
    LogCapture log;
    KeyValueStore store(path);
    EXPECT_TRUE(store.WasRecovered());
    // The time in the name counts whole seconds, so two moves can ask for the same name; the
    // second must not replace the first file.
    EXPECT_NE(store.MovedAsidePath(), first);
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(store.MovedAsidePath()));
}

// SQLite accepts a zero-length file as a new database, so nothing is moved aside. The single
// warning is the only sign that a profile may have been lost.
TEST_F(KeyValueStoreTest, AZeroLengthFileIsAFreshProfileWithALine) {
    WriteBytes(path, "");
    LogCapture log;
    {
        KeyValueStore store(path);
        EXPECT_FALSE(store.WasRecovered());
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("NewPlayer", 1);
        EXPECT_TRUE(store.Flush());
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_NE(log.Lines()[0].text.find("is empty"), std::string::npos) << log.Lines()[0].text;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
    EXPECT_EQ(KeyValueStore(path).GetInt("NewPlayer"), 1);
}

// ---------------------------------------------------------------------------------------------------
// Profiles that cannot be written

// The profile as the player left it: closed cleanly, or with its last commits still in the WAL (the
// game was killed, or the folder became read-only while it ran).
void MakeProgress(const std::filesystem::path& path, bool leaveWal) {
    auto store = std::make_unique<KeyValueStore>(path);
    store->SetInt("Coins", 1250);
    store->SetInt("LevelUnlocked", 4);
    store->SetString("GameSave", R"({"waveIndex":3})");
    ASSERT_TRUE(store->Flush());
    // Leaving here destroys the store, which closes the database and gives the cleanly closed
    // variant.
    if (!leaveWal) return;
    // Copies taken while the store is open hold the commits in the -wal, not yet in the main file.
    const std::filesystem::path copy = path.parent_path() / "copy";
    std::filesystem::create_directory(copy);
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::copy_file(path.string() + suffix, (copy / path.filename()).string() + suffix);
    // The order matters: copy while open, close, then rename. Closing empties the log into the
    // main file, so renaming the copies earlier would disturb files still in use and lose the
    // state wanted here.
    store.reset();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::rename((copy / path.filename()).string() + suffix, path.string() + suffix);
    std::filesystem::remove(copy);
    // Makes sure that the variant really has commits in the log; otherwise both parameters would
    // test the same thing.
    ASSERT_GT(std::filesystem::file_size(path.string() + "-wal"), 0u);
}

// Every file's name and bytes, but those of the -shm: SQLite's scratch index of the WAL, rebuilt at will.
std::vector<std::pair<std::string, std::string>> FolderContent(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        files.emplace_back(name, name.ends_with("-shm") ? "" : ReadBytes(entry.path()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The parameter is passed on as leaveWal: true means that the progress must be read out of the log
// without writing to the disk.
class ReadOnlyDiskTest : public KeyValueStoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReadOnlyDiskTest, ShowsTheProgressWithOneWarningAndLeavesTheFileAlone) {
    MakeProgress(path, /*leaveWal=*/GetParam());
    const auto before = FolderContent(dir.Path());

    // Declared before the store, so it is destroyed after it; the store uses it by name until it
    // closes.
    TestVfs vfs;
    vfs.SetReadOnlyDisk(true);
    LogCapture log;
    {
        KeyValueStore store(path, KeyValueStoreOptions{vfs.Name()});
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_FALSE(store.WasRecovered());
        EXPECT_EQ(store.GetInt("Coins"), 1250);
        EXPECT_EQ(store.GetInt("LevelUnlocked"), 4);
        EXPECT_EQ(store.GetString("GameSave"), R"({"waveIndex":3})");
        // Changes still work in memory for the session, although no flush can save them.
        store.SetInt("Coins", 1300);
        EXPECT_EQ(store.GetInt("Coins"), 1300);
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.Flush());
    }
    const auto lines = log.Lines();
    // Two failed flushes and the destructor add no line to the warning given at open.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("nothing from this session will be saved"), std::string::npos)
        << lines[0].text;

    EXPECT_TRUE(FolderContent(dir.Path()) == before) << "nothing was moved, made or written";
    // Opened without the options, so this store goes through the normal disk and finds 1250, not
    // the 1300 of the session before.
    EXPECT_EQ(KeyValueStore(path).GetInt("Coins"), 1250) << "the disk writable again, the progress is there";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyDiskTest, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? "CommitsStillInTheWal" : "ClosedCleanly";
});

// The usual recovery needs a rename, which this disk refuses. The store is then neither persistent
// nor read-only, as there is no progress to show: it starts empty, in memory.
TEST_F(KeyValueStoreTest, ADamagedFileOnAReadOnlyDiskStaysWhereItIs) {
    MakeGarbage(path);
    const std::string original = ReadBytes(path);
    TestVfs vfs;
    vfs.SetReadOnlyDisk(true);
    LogCapture log;
    KeyValueStore store(path, KeyValueStoreOptions{vfs.Name()});
    EXPECT_FALSE(store.IsReadOnly());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(ReadBytes(path) == original);
}

// ---------------------------------------------------------------------------------------------------
// Commits

TEST_F(KeyValueStoreTest, ABatchCommitsItsFlushesOnceAtItsEnd) {
    TestVfs vfs;
    KeyValueStore store(path, KeyValueStoreOptions{vfs.Name()});
    // Opening may sync as well, so the commits are measured from this point.
    const int syncsAtOpen = vfs.Syncs();
    {
        KeyValueStore::Batch batch(store);
        for (int i = 0; i < 14; ++i) {
            store.SetInt("WeaponUnlocked_" + std::to_string(i), 1);
            // Inside a batch Flush returns true although nothing is committed yet; it only notes
            // that a commit is wanted at the end.
            EXPECT_TRUE(store.Flush());
            // Ends with each pass of the loop, 14 times, without committing. The end of the outer
            // batch does that once for 28 flushes.
            KeyValueStore::Batch nested(store);
            store.SetInt("WeaponDeck_" + std::to_string(i), 1);
            EXPECT_TRUE(store.Flush());
        }
        EXPECT_EQ(store.CommitCount(), 0u);
        EXPECT_EQ(vfs.Syncs(), syncsAtOpen) << "nothing reaches the disk inside the batch";
        EXPECT_TRUE(store.HasPendingWrites());
    }
    EXPECT_EQ(store.CommitCount(), 1u);
    EXPECT_FALSE(store.HasPendingWrites());
    // WAL mode with full syncing: a commit syncs the WAL once.
    EXPECT_EQ(vfs.Syncs(), syncsAtOpen + 1);
    {
        KeyValueStore::Batch batch(store);
        store.SetInt("Coins", 5);  // no flush asked for inside: the batch's end commits nothing
    }
    EXPECT_EQ(store.CommitCount(), 1u);
    // Ending the batch keeps the unflushed write pending, so the store opened next does not see
    // it.
    EXPECT_TRUE(store.HasPendingWrites());

    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetInt("WeaponDeck_13"), 1);
    EXPECT_FALSE(reopened.HasKey("Coins"));
}

// Another program (a second copy of the game, a backup tool) holding the profile's write lock.
class HeldLock {
public:
    explicit HeldLock(const std::filesystem::path& path) {
        // BEGIN IMMEDIATE takes the write lock at once rather than at the first write. In WAL mode
        // others can still read meanwhile.
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~HeldLock() { Release(); }
    // May run twice, once by hand and again from the destructor: db_ is null by then, and
    // sqlite3_close accepts null as a no-op.
    void Release() {
        if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Flush is tried once a frame while the lock is held. It must return false at once, keep the
// changes and succeed on the first try after the release.
TEST_F(KeyValueStoreTest, AFlushDuringAHeldWriteLockWaitsForNothingAndLosesNothing) {
    TestVfs vfs;
    KeyValueStore store(path, KeyValueStoreOptions{vfs.Name()});
    store.SetInt("Coins", 10);
    ASSERT_TRUE(store.Flush());

    LogCapture log;
    // Taken after the first flush, so that the store's own opening and commit are not blocked.
    HeldLock lock(path);
    store.SetInt("Coins", 20);
    store.SetString("GameSave", R"({"waveIndex":2})");
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(store.Flush());
        EXPECT_TRUE(store.IsWaitingForLock());
        EXPECT_TRUE(store.HasPendingWrites());
    }
    // Deleting and setting a key again while waiting leaves one outcome, the last: 30 is what must
    // be committed, not 20 and not a delete.
    store.DeleteKey("Coins");
    store.SetInt("Coins", 30);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(vfs.Sleeps(), 0) << "the busy handler never waited";
    EXPECT_EQ(store.GetInt("Coins"), 30);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "one line for the whole wait";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    lock.Release();
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsWaitingForLock());
    EXPECT_FALSE(store.HasPendingWrites());
    // The first commit stored 10; the second carries everything gathered during the wait.
    EXPECT_EQ(store.CommitCount(), 2u);
    KeyValueStore reader(path);
    EXPECT_EQ(reader.GetInt("Coins"), 30);
    EXPECT_EQ(reader.GetString("GameSave"), R"({"waveIndex":2})");
}

}  // namespace

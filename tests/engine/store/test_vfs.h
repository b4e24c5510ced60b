// A SQLite file layer over the default one for tests: counts disk syncs and lock waits, and can behave
// like a read-only disk, which chmod cannot fake when the tests run as root.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine::testing {

class TestVfs {
public:
    // Registers the layer under a name of its own; the store opens through it with
    // KeyValueStoreOptions{vfs.Name()}.
    TestVfs() : name_("test-vfs-" + std::to_string(NextId())) {
        real_ = sqlite3_vfs_find(nullptr);
        if (!real_) std::abort();
        vfs_.iVersion = 2;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.mxPathname = real_->mxPathname;
        vfs_.zName = name_.c_str();
        vfs_.pAppData = this;
        vfs_.xOpen = Open;
        vfs_.xDelete = Delete;
        vfs_.xAccess = Access;
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* n, int size, char* out) {
            return Self(v).real_->xFullPathname(Self(v).real_, n, size, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs* v, const char* n) { return Self(v).real_->xDlOpen(Self(v).real_, n); };
        vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) {
            Self(v).real_->xDlError(Self(v).real_, n, out);
        };
        vfs_.xDlSym = [](sqlite3_vfs* v, void* h, const char* s) {
            return Self(v).real_->xDlSym(Self(v).real_, h, s);
        };
        vfs_.xDlClose = [](sqlite3_vfs* v, void* h) { Self(v).real_->xDlClose(Self(v).real_, h); };
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
            return Self(v).real_->xRandomness(Self(v).real_, n, out);
        };
        vfs_.xSleep = [](sqlite3_vfs* v, int microseconds) {
            ++Self(v).sleeps_;
            return Self(v).real_->xSleep(Self(v).real_, microseconds);
        };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) {
            return Self(v).real_->xCurrentTime(Self(v).real_, out);
        };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
            return Self(v).real_->xGetLastError(Self(v).real_, n, out);
        };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
            return Self(v).real_->xCurrentTimeInt64(Self(v).real_, out);
        };
        if (sqlite3_vfs_register(&vfs_, 0) != SQLITE_OK) std::abort();
    }
    ~TestVfs() { sqlite3_vfs_unregister(&vfs_); }
    TestVfs(const TestVfs&) = delete;
    TestVfs& operator=(const TestVfs&) = delete;

    const std::string& Name() const { return name_; }
    // Sync calls on any file (the profile, its WAL): each is a wait for the disk.
    int Syncs() const { return syncs_; }
    // Sleeps of SQLite's busy handler: each means a statement waited for a lock.
    int Sleeps() const { return sleeps_; }
    // Like a read-only disk: every file opens read-only, nothing new can be made and nothing removed.
    void SetReadOnlyDisk(bool readOnly) { readOnlyDisk_ = readOnly; }

private:
    struct File {
        sqlite3_file base;
        TestVfs* owner;
        sqlite3_file* real;  // just after this struct, in the same block
        std::string* shmPath;
    };

    static int NextId() {
        static std::atomic<int> next{0};
        return ++next;
    }
    static TestVfs& Self(sqlite3_vfs* vfs) { return *static_cast<TestVfs*>(vfs->pAppData); }
    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* Real(sqlite3_file* file) { return Of(file).real; }
    static const sqlite3_io_methods* RealMethods(sqlite3_file* file) { return Real(file)->pMethods; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        TestVfs& self = Self(vfs);
        File& shim = Of(file);
        shim.owner = &self;
        shim.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
        shim.shmPath = nullptr;
        shim.base.pMethods = nullptr;
        if (self.readOnlyDisk_) {
            // As the default layer does when the disk refuses writing: try read-only, or fail.
            flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            flags |= SQLITE_OPEN_READONLY;
        }
        const int rc = self.real_->xOpen(self.real_, name, shim.real, flags, outFlags);
        if (shim.real->pMethods) {
            shim.base.pMethods = &kMethods;
            if (name && (flags & SQLITE_OPEN_MAIN_DB))
                shim.shmPath = new std::string(std::string(name) + "-shm");
        }
        return rc;
    }
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        if (Self(vfs).readOnlyDisk_) return SQLITE_IOERR_DELETE;
        return Self(vfs).real_->xDelete(Self(vfs).real_, name, syncDir);
    }
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
        if (Self(vfs).readOnlyDisk_ && flags == SQLITE_ACCESS_READWRITE) {
            *result = 0;
            return SQLITE_OK;
        }
        return Self(vfs).real_->xAccess(Self(vfs).real_, name, flags, result);
    }

    static int Close(sqlite3_file* file) {
        delete Of(file).shmPath;
        Of(file).shmPath = nullptr;
        return RealMethods(file)->xClose(Real(file));
    }
    static int Sync(sqlite3_file* file, int flags) {
        ++Of(file).owner->syncs_;
        return RealMethods(file)->xSync(Real(file), flags);
    }
    static int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
        File& shim = Of(file);
        std::error_code ec;
        // What the default layer reports on a read-only disk with no other program on the file: no
        // -shm can be made, or the one there can be read but not trusted, and SQLite then builds its
        // index of the WAL in memory. The real -shm stays open underneath for the locks.
        if (!shim.owner->readOnlyDisk_ || !shim.shmPath) {
            return RealMethods(file)->xShmMap(Real(file), page, pageSize, extend, out);
        }
        if (!std::filesystem::exists(*shim.shmPath, ec)) return SQLITE_CANTOPEN;
        const int rc = RealMethods(file)->xShmMap(Real(file), page, pageSize, 0, out);
        *out = nullptr;
        return rc == SQLITE_OK ? SQLITE_READONLY_CANTINIT : rc;
    }

    static inline const sqlite3_io_methods kMethods = {
        3,
        Close,
        [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
            return RealMethods(f)->xRead(Real(f), buf, n, at);
        },
        [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
            return RealMethods(f)->xWrite(Real(f), buf, n, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) { return RealMethods(f)->xTruncate(Real(f), size); },
        Sync,
        [](sqlite3_file* f, sqlite3_int64* size) { return RealMethods(f)->xFileSize(Real(f), size); },
        [](sqlite3_file* f, int level) { return RealMethods(f)->xLock(Real(f), level); },
        [](sqlite3_file* f, int level) { return RealMethods(f)->xUnlock(Real(f), level); },
        [](sqlite3_file* f, int* out) { return RealMethods(f)->xCheckReservedLock(Real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return RealMethods(f)->xFileControl(Real(f), op, arg); },
        [](sqlite3_file* f) { return RealMethods(f)->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return RealMethods(f)->xDeviceCharacteristics(Real(f)); },
        ShmMap,
        [](sqlite3_file* f, int offset, int n, int flags) {
            return RealMethods(f)->xShmLock(Real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { RealMethods(f)->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int deleteFlag) { return RealMethods(f)->xShmUnmap(Real(f), deleteFlag); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return RealMethods(f)->xFetch(Real(f), at, n, out);
        },
        [](sqlite3_file* f, sqlite3_int64 at, void* p) { return RealMethods(f)->xUnfetch(Real(f), at, p); },
    };

    std::string name_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    bool readOnlyDisk_ = false;
    int syncs_ = 0;
    int sleeps_ = 0;
};

}  // namespace engine::testing

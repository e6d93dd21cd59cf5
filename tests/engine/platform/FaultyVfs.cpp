// The failing test file system: a wrapper file whose methods forward to the real file unless
// the current DiskFaults refuse them. Relies on the sqlite3_vfs and sqlite3_io_methods APIs.
#include "tests/engine/platform/FaultyVfs.h"

#include <cstring>
#include <stdexcept>

namespace engine::testing {
namespace {

// Wraps SQLite's "unix" file system so that chosen operations fail with a set result code. The
// FaultyVfs constructor registers a copy of the real sqlite3_vfs with Open put in its place; Open
// lays the real file out behind the wrapper and hands SQLite kMethods. Later file calls arrive at
// the functions here, where reads, writes and shared-memory mapping may be refused before they
// reach the real file. The faults are read through a pointer at call time, so the FaultyVfs must
// outlive the files opened through it.
struct File {
  sqlite3_file base;  // first, so SQLite's pointer is ours
  sqlite3_file* real;
  const DiskFaults* faults;
  bool mainDb;
};

File& Of(sqlite3_file* f) {
  return *reinterpret_cast<File*>(f);
}
sqlite3_file* Real(sqlite3_file* f) {
  return Of(f).real;
}

int Close(sqlite3_file* f) {
  const int rc = Real(f)->pMethods->xClose(Real(f));
  return rc;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  // Reads of a log or journal pass even with a read fault set, because only files opened as a main
  // database are checked.
  if (Of(f).mainDb && Of(f).faults->read != SQLITE_OK) return Of(f).faults->read;
  return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
  if (Of(f).faults->write != SQLITE_OK) return Of(f).faults->write;
  return Real(f)->pMethods->xWrite(Real(f), in, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (Of(f).faults->write != SQLITE_OK) return Of(f).faults->write;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (Of(f).faults->write != SQLITE_OK) return Of(f).faults->write;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  if (Of(f).faults->sharedMap != SQLITE_OK) return Of(f).faults->sharedMap;
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// Memory-mapped reads would pass the read fault by; every page comes through Read instead.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
}
// There is nothing to release, since Fetch hands out no mapping.
int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
  return SQLITE_OK;
}

// The entries are positional and must keep the order of sqlite3_io_methods. Version 3 tells SQLite
// that the table reaches as far as xFetch and xUnfetch; the shared-memory calls that a write-ahead
// log uses need at least 2.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
  sqlite3_vfs* real = sqlite3_vfs_find("unix");
  File& file = Of(f);
  // SQLite allocates szOsFile bytes for a file in one block, so the real file's part starts right
  // behind the File.
  file.real = reinterpret_cast<sqlite3_file*>(&file + 1);
  file.faults = &self->faults;
  file.mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  // The real xOpen gets its own sqlite3_vfs, because pAppData in the registered copy points to the
  // FaultyVfs.
  const int rc = real->xOpen(real, name, file.real, flags, outFlags);
  // A null pMethods after a failed open tells SQLite not to call xClose on this file.
  file.base.pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
  return rc;
}

}  // namespace

FaultyVfs::FaultyVfs(DiskFaults initial) : faults(initial) {
  real_ = sqlite3_vfs_find("unix");
  if (!real_) throw std::runtime_error("no unix file system in this SQLite");
  std::memcpy(&vfs_, real_, sizeof vfs_);
  // Room for both structs; with the real size alone, the real file would run past the end of
  // SQLite's block.
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
  vfs_.zName = "aerolune-faulty";
  vfs_.pAppData = this;
  vfs_.pNext = nullptr;
  vfs_.xOpen = Open;
  sqlite3_vfs_register(&vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(real_, 1);
}

}  // namespace engine::testing

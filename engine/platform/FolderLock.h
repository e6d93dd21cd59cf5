// One running copy of the game per data folder: an advisory lock on a file inside it, which the
// kernel drops when the process ends, however it ends. Relies on flock(2) on the desktop.
#pragma once

#include <string>

namespace engine {

// What a copy of the game tells the player when another copy already has its saved data open.
// The browser build says the same when another tab holds the store.
inline constexpr const char* kOpenElsewhere =
    "The game is open elsewhere: this copy plays on defaults and saves nothing";

class FolderLock {
 public:
  static constexpr const char* kFileName = "aerolune.lock";

  enum class Outcome { Held, InUse, Failed };

  // Tries once, without waiting, to take the lock on dir/aerolune.lock (made if missing; it is
  // never removed, since removing a lock file races with the next copy taking it). On Failed,
  // `error` says why the lock file could not be used.
  static FolderLock Take(const std::string& dir, std::string& error);
  // Holds nothing; what a store in memory carries.
  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  Outcome outcome() const { return outcome_; }

 private:
  void Release();

  int fd_ = -1;
  Outcome outcome_ = Outcome::Failed;
};

}  // namespace engine

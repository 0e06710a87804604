#pragma once
// Where the game keeps its files. The persistent data directory holds what
// must survive between runs (the save file): $XDG_DATA_HOME/quizrunner, else
// ~/.local/share/quizrunner, unless a path was set (the --data-dir option).
// It is created when first asked for. The application's data directory is the
// folder of the game's own shipped content (the resource root).
#include <string>

namespace engine {

class ApplicationPaths {
 public:
  // The advisory lock on the persistent data directory (flock on
  // "<dir>/.lock"): one running game owns the folder and its save file.
  enum class DataLock {
    Held,         // this process owns the folder (until it exits or the folder changes)
    HeldByOther,  // another running game owns it: this one must not write there
    Unavailable,  // no lock could be taken (unwritable folder, no lock support)
  };
  static constexpr const char* LOCK_FILE_NAME = ".lock";
  // Takes the lock on the persistent data directory, or says why not in
  // message. Idempotent: once held it stays held and is not taken again.
  static DataLock LockPersistentDir(std::string& message);
  // Lets go of the lock (tests; SetPersistentDir does it too).
  static void UnlockPersistentDir();

  // The persistent data directory, created if missing (a failure to create it
  // is logged; the path is returned anyway so the later write reports it).
  static std::string PersistentDir();
  // An empty path returns to the XDG default. Releases a lock held on the old folder.
  static void SetPersistentDir(std::string path);
  static std::string ContentDir();
  static void SetContentDir(std::string path);
};

}  // namespace engine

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
  // The persistent data directory, created if missing (a failure to create it
  // is logged; the path is returned anyway so the later write reports it).
  static std::string PersistentDir();
  // An empty path returns to the XDG default.
  static void SetPersistentDir(std::string path);
  static std::string ContentDir();
  static void SetContentDir(std::string path);
};

}  // namespace engine

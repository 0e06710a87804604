#pragma once
// Keeps the error lines of the log (a table or tuning file that failed to load
// says which file and why) so the screen can show them to a content author who
// has no terminal. Install it once, before the content is read at start-up;
// lines written before the first game scene count for the whole run, later
// ones belong to the scene load in which they were written. Main thread only.
#include <cstddef>
#include <string>
#include <vector>

namespace game {

class ContentErrorLog {
 public:
  static constexpr size_t MAX_LINES = 64;  // a flood of errors keeps its first lines

  static void Install();
  static void Uninstall();
  static bool IsInstalled();
  // Ends the start-up phase: later lines are a scene load's.
  static void EndStartUp();
  // Every line kept so far, start-up lines first.
  static const std::vector<std::string>& Lines();
  // How many of Lines() were written at start-up.
  static size_t StartUpCount();
  static void Clear();
};

}  // namespace game

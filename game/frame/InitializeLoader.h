#pragma once
// The bootstrap, run once per application run before the first scene loads: it
// fixes the frame rate at 30 and loads the manager scene "InitializeLoader"
// beside the game scene unless one of that name is already loaded.
namespace game {

class InitializeLoader {
 public:
  static constexpr const char* InitializeSceneName = "InitializeLoader";
  static void Initialize();
};

}  // namespace game

#include "engine/resources/ApplicationPaths.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::string& OverridePath() {
  static std::string path;
  return path;
}
std::string& ContentDirSetting() {
  static std::string path = QR_CONTENT_DIR;
  return path;
}
std::string DefaultPersistentPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return (std::filesystem::path(xdg) / "quizrunner").string();
  const char* home = std::getenv("HOME");
  const std::filesystem::path base = (home && *home) ? std::filesystem::path(home) : std::filesystem::current_path();
  return (base / ".local" / "share" / "quizrunner").string();
}
}  // namespace

std::string ApplicationPaths::PersistentDir() {
  const std::string path = OverridePath().empty() ? DefaultPersistentPath() : OverridePath();
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) {
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error("Could not create the data directory \"" + path + "\": " + ec.message());
  }
  return path;
}

void ApplicationPaths::SetPersistentDir(std::string path) { OverridePath() = std::move(path); }
std::string ApplicationPaths::ContentDir() { return ContentDirSetting(); }
void ApplicationPaths::SetContentDir(std::string path) { ContentDirSetting() = std::move(path); }

}  // namespace engine

#include "engine/resources/ApplicationPaths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
struct LockState {
  int Fd = -1;
  std::string Dir;
};
LockState& Lock() {
  static LockState lock;
  return lock;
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

void ApplicationPaths::SetPersistentDir(std::string path) {
  UnlockPersistentDir();
  OverridePath() = std::move(path);
}

ApplicationPaths::DataLock ApplicationPaths::LockPersistentDir(std::string& message) {
  const std::string dir = PersistentDir();
  LockState& lock = Lock();
  if (lock.Fd >= 0 && lock.Dir == dir) return DataLock::Held;
#ifdef __EMSCRIPTEN__
  // Every tab of the page has a folder of its own in memory, so the file lock
  // below always succeeds: the page took the browser's lock for the save
  // before the game started (Module.ownsSave), one tab at a time.
  // clang-format off
  const bool owner = EM_ASM_INT({ return Module.ownsSave === false ? 0 : 1; });
  // clang-format on
  if (!owner) {
    message = "the game is open in another tab of this browser, which owns the saved progress";
    return DataLock::HeldByOther;
  }
#endif
  UnlockPersistentDir();
  const std::string path = dir + "/" + LOCK_FILE_NAME;
  // No link following and no blocking open: the lock file is ours or refused.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    message = "cannot open the lock file \"" + path + "\": " + std::strerror(errno);
    return DataLock::Unavailable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    message = "the lock file \"" + path + "\" is not a regular file";
    return DataLock::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      message = "another running game is using the data folder \"" + dir + "\"";
      return DataLock::HeldByOther;
    }
    message = "cannot lock \"" + path + "\": " + std::strerror(err);
    return DataLock::Unavailable;
  }
  lock.Fd = fd;
  lock.Dir = dir;
  return DataLock::Held;
}

void ApplicationPaths::UnlockPersistentDir() {
  LockState& lock = Lock();
  if (lock.Fd >= 0) ::close(lock.Fd);  // closing the last descriptor releases the lock
  lock = LockState{};
}
std::string ApplicationPaths::ContentDir() { return ContentDirSetting(); }
void ApplicationPaths::SetContentDir(std::string path) { ContentDirSetting() = std::move(path); }

}  // namespace engine

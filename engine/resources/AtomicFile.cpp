#include "engine/resources/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {
std::string Reason(const char* step) { return std::string(step) + ": " + std::strerror(errno); }
}  // namespace

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string& error,
                       const std::function<bool()>& beforeRename) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Reason("cannot create the temporary file");
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Reason("cannot write");
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    written += size_t(n);
  }
  if (::fsync(fd) != 0) {
    error = Reason("cannot sync");
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    error = Reason("cannot close");
    ::unlink(temp.c_str());
    return false;
  }
  if (beforeRename && !beforeRename()) {
    error = "interrupted before the rename";
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = Reason("cannot replace the file");
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself is only durable once the folder's entry is on disk.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool AtomicFile::Read(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  bytes = text.str();
  return true;
}

}  // namespace engine

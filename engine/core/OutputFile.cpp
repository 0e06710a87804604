/*
 * Opens a path for writing, then inspects the resulting descriptor before changing any content.
 * Open does the checks and reports failures through Refuse; OpenStream wraps its descriptor in a
 * stdio stream, and WriteAll pushes bytes through a descriptor. Each failure after the open closes
 * the descriptor before returning.
 */
#include "engine/core/OutputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/FileText.h"

namespace engine {
namespace {

OutputFile::Opened Refuse(OutputFile::Fault fault, std::string error) {
  OutputFile::Opened r;
  r.Problem = fault;
  r.Error = std::move(error);
  return r;
}

// Compares device numbers rather than paths, so the null device is recognised under another name
// or through a link.
bool IsNullDevice(const struct stat& st) {
  struct stat null {};
  return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) && null.st_rdev == st.st_rdev;
}

}  // namespace

OutputFile::Opened OutputFile::Open(const std::string& path, const Rules& rules) {
  const std::string quoted = "\"" + path + "\"";
  // O_TRUNC is left out because it would empty the file before its type is known. O_NONBLOCK keeps
  // a FIFO from stalling the open, and O_NOCTTY keeps a terminal from becoming the controlling
  // one.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (rules.How == Mode::Append) flags |= O_APPEND;
  if (!rules.FollowLinks) flags |= O_NOFOLLOW;
  const int fd = ::open(path.c_str(), flags, rules.Permissions);
  if (fd < 0) {
    const int err = errno;
    if (err == ENXIO) return Refuse(Fault::NotRegularFile, quoted + " is a FIFO nobody reads, not a regular file");
    if (err == EISDIR) return Refuse(Fault::NotRegularFile, quoted + " is a directory, not a regular file");
    // When links are followed, ELOOP means a chain with too many links, so that case falls through
    // to the general message.
    if (err == ELOOP && !rules.FollowLinks)
      return Refuse(Fault::NotRegularFile, quoted + " is a symbolic link, which is not followed");
    return Refuse(Fault::CannotOpen, "cannot open " + quoted + " for writing: " + std::strerror(err));
  }
  struct stat st {};
  // Inspecting the descriptor instead of the path means the answer holds for the opened object
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return Refuse(Fault::CannotOpen, "cannot inspect " + quoted + ": " + std::strerror(err));
  }
  const bool regular = S_ISREG(st.st_mode);
  const bool terminalOrNull = S_ISCHR(st.st_mode) && (::isatty(fd) || IsNullDevice(st));
  if (!regular && !(rules.AllowTerminal && terminalOrNull)) {
    ::close(fd);
    return Refuse(Fault::NotRegularFile, quoted + " is " + FileText::KindOf(st.st_mode) + ", not a regular file");
  }
  if (regular && rules.How == Mode::Replace && ::ftruncate(fd, 0) != 0) {
    // Saved first because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    return Refuse(Fault::CannotOpen, "cannot empty " + quoted + ": " + std::strerror(err));
  }
  const int status = ::fcntl(fd, F_GETFL);
  // Clears only the non-blocking flag, so O_APPEND survives; left set, later writes could fail
  // with EAGAIN.
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const int err = errno;
    ::close(fd);
    return Refuse(Fault::CannotOpen, "cannot set up " + quoted + ": " + std::strerror(err));
  }
  Opened r;
  r.Fd = fd;
  r.IsRegular = regular;
  return r;
}

std::FILE* OutputFile::OpenStream(const std::string& path, const Rules& rules, Opened& outcome) {
  outcome = Open(path, rules);
  if (outcome.Fd < 0) return nullptr;
  std::FILE* f = ::fdopen(outcome.Fd, rules.How == Mode::Append ? "a" : "w");
  // A failed fdopen does not take over the descriptor, so it is closed here.
  if (!f) {
    const int err = errno;
    ::close(outcome.Fd);
    outcome = Refuse(Fault::CannotOpen, "cannot open \"" + path + "\" for writing: " + std::strerror(err));
  }
  return f;
}

bool OutputFile::WriteAll(int fd, std::string_view bytes, std::string& error) {
  size_t written = 0;
  while (written < bytes.size()) {
    // write may accept only part: if 4 of 10 bytes go out, the next call starts at offset 4 with 6
    // left.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      // A signal interrupted the call before anything was written, so the same range is tried
      // again.
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return false;
    }
    written += size_t(n);
  }
  return true;
}

}  // namespace engine

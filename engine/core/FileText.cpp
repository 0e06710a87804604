/*
 * Loads a regular file into a string through POSIX calls, turning each failure into a Result with
 * a fault and a message. Read opens the path, checks type and size on the open descriptor, then
 * reads until the end of the file or one byte past the cap.
 */
#include "engine/core/FileText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

FileText::Result Fail(FileText::Fault fault, std::string error) {
  FileText::Result r;
  r.Problem = fault;
  r.Error = std::move(error);
  return r;
}

// Owns the descriptor so that every early return in Read closes it; copying is barred because two
// owners would close it twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : m_Fd(fd) {}
  ~Descriptor() {
    if (m_Fd >= 0) ::close(m_Fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return m_Fd; }

 private:
  int m_Fd;
};

}  // namespace

const char* FileText::KindOf(unsigned mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a plain file";
}

FileText::Result FileText::Read(const std::string& path, size_t maxBytes) {
  const std::string quoted = "\"" + path + "\"";
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.Get() < 0) {
    // Saved at once, because building the message can change errno.
    const int err = errno;
    return Fail(err == ENOENT || err == ENOTDIR ? Fault::Missing : Fault::Unreadable,
                "cannot open " + quoted + ": " + std::strerror(err));
  }
  struct stat st {};
  // Asks the open descriptor, not the path, so the file checked is the one read even if the path
  // is replaced meanwhile.
  if (::fstat(fd.Get(), &st) != 0)
    return Fail(Fault::Unreadable, "cannot inspect " + quoted + ": " + std::strerror(errno));
  if (!S_ISREG(st.st_mode))
    return Fail(Fault::NotRegularFile, quoted + " is " + KindOf(st.st_mode) + ", not a regular file");
  const std::string tooLarge = quoted + " is larger than the " + std::to_string(maxBytes) + " bytes allowed";
  if (st.st_size < 0 || uint64_t(st.st_size) > maxBytes) return Fail(Fault::TooLarge, tooLarge);

  std::string text;
  // One byte more than the size seen, to meet the end at once; the file may
  // still grow meanwhile, so read until the end or past the cap.
  text.resize(size_t(st.st_size) + 1);
  size_t used = 0;
  for (;;) {
    if (used == text.size()) {
      // A full buffer already over the cap proves the file is too large. Otherwise it grows, to at
      // most maxBytes + 1: a 10-byte file starts with 11, and if that fills, goes on with 4096.
      if (text.size() > maxBytes) return Fail(Fault::TooLarge, tooLarge);
      text.resize(std::min(maxBytes + 1, std::max<size_t>(text.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd.Get(), text.data() + used, text.size() - used);
    if (n < 0) {
      // A signal interrupted the read before any data came; try again.
      if (errno == EINTR) continue;
      return Fail(Fault::Unreadable, "cannot read " + quoted + ": " + std::strerror(errno));
    }
    if (n == 0) break;
    used += size_t(n);
  }
  if (used > maxBytes) return Fail(Fault::TooLarge, tooLarge);
  text.resize(used);
  Result r;
  r.Text = std::move(text);
  return r;
}

}  // namespace engine

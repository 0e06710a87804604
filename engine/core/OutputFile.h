#pragma once
// Opening a file for writing, safely for paths a user or another program may
// have replaced: the open never blocks (a FIFO without a reader, a device), and
// the opened file is checked before a byte is written or anything is cut. A
// regular file is always accepted; a terminal or /dev/null only when the rules
// allow it (an output the user named on the command line); anything else (a
// FIFO, a directory, a socket, another device) is refused, and so is a
// symbolic link where links are not to be followed (a file inside the game's
// own data folder). A replaced file is truncated only once it is known to be a
// regular file. Every refusal names the path and says what it found there.
//
// The returned descriptor blocks again for writing and belongs to the caller
// (close it, or hand it to fdopen).
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class OutputFile {
 public:
  enum class Mode : int { Replace, Append };
  enum class Fault : int {
    None,
    NotRegularFile,  // something other than a file stands there (or a link, where refused)
    CannotOpen,      // missing folder, permission, read-only disk, ...
  };
  struct Rules {
    Mode How = Mode::Replace;
    bool FollowLinks = true;
    bool AllowTerminal = false;   // a terminal or /dev/null is accepted too
    unsigned Permissions = 0666;  // for a new file, less the umask
  };
  struct Opened {
    int Fd = -1;  // >= 0 exactly when Problem is Fault::None
    Fault Problem = Fault::None;
    std::string Error;  // "\"<path>\" is a FIFO, not a regular file", ...
    bool IsRegular = false;
  };

  static Opened Open(const std::string& path, const Rules& rules);
  // The same as a stdio stream (null with outcome's Problem set on a refusal).
  static std::FILE* OpenStream(const std::string& path, const Rules& rules, Opened& outcome);
  // Writes all of bytes to fd; false with error set (the system's reason) on
  // the first failure.
  static bool WriteAll(int fd, std::string_view bytes, std::string& error);
};

}  // namespace engine

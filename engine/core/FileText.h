#pragma once
// Reading a whole file into memory, safely for files a user may have replaced:
// only a regular file is read (a FIFO, a device, a socket or a directory is
// refused at once, without blocking), and never more than a cap of bytes (a
// file past the cap is refused as a whole, not cut short). Every refusal says
// what the file is and why, naming the path.
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

class FileText {
 public:
  // 64 MiB: well above any table the game ships.
  static constexpr size_t DEFAULT_MAX_BYTES = size_t(64) << 20;

  enum class Fault { None, Missing, NotRegularFile, TooLarge, Unreadable };
  struct Result {
    std::optional<std::string> Text;  // set exactly when Problem is Fault::None
    Fault Problem = Fault::None;
    std::string Error;  // "\"<path>\" is a directory, not a regular file", ...
  };

  static Result Read(const std::string& path, size_t maxBytes = DEFAULT_MAX_BYTES);
  // What a file of this st_mode is, for messages: "a directory", "a FIFO", ...
  static const char* KindOf(unsigned mode);
};

}  // namespace engine

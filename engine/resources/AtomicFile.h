#pragma once
// Replacing a small file so that a crash or power loss mid-write never leaves
// it truncated: the bytes go to a temporary file beside the target, which is
// flushed and synced, then renamed over the target (and the folder synced).
// Readers see the whole old content or the whole new content, nothing else.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
 public:
  // True on success; otherwise error says why and the target is untouched.
  // beforeRename (tests) runs after the temporary file is complete; returning
  // false stops there, as a crash at that moment would.
  static bool Write(const std::string& path, std::string_view bytes, std::string& error,
                    const std::function<bool()>& beforeRename = {});
  // Whole content of a file, or false when it cannot be read.
  static bool Read(const std::string& path, std::string& bytes);
};

}  // namespace engine

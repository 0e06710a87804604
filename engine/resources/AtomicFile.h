#pragma once
// Replacing a small file so that a crash, a power loss or a second writer
// never leaves it torn: the bytes go to a temporary file created exclusively
// beside the target under a name of its own (".<name>.tmp-XXXXXX", never an
// existing file, never through a link), which is written and synced, then
// renamed over the target, and the folder is synced. The new file is private
// to its owner (mode 0600). Readers see the whole old
// content or the whole new content, nothing else, however many writers race.
//
// A writer killed half-way leaves its temporary behind; it is never read, and
// RemoveStaleTemporaries (called by the folder's single owner) clears them.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/FileText.h"

namespace engine {

class AtomicFile {
 public:
  // True on success; otherwise error says why and the target is untouched.
  // beforeRename (tests) runs after the temporary file is complete; returning
  // false stops there, as a crash at that moment would.
  static bool Write(const std::string& path, std::string_view bytes, std::string& error,
                    const std::function<bool()>& beforeRename = {});
  // Whole content of a regular file of at most maxBytes (FileText's rules).
  static FileText::Result Read(const std::string& path, size_t maxBytes);
  // Removes the temporaries that writers of path left behind (and the fixed
  // "<path>.tmp" name older builds used); links among them are removed, not
  // followed. Only for the folder's single owner: a running writer's temporary
  // would go too. Returns how many entries were removed.
  static int32_t RemoveStaleTemporaries(const std::string& path);
  // True for a name RemoveStaleTemporaries would remove for the file fileName.
  static bool IsTemporaryName(const std::string& fileName, const std::string& name);

  // Whether everything Write has written so far is held by storage that
  // outlives the program. On a desktop Write syncs before it returns: always
  // Stored. In a browser page the files live in the page's memory and Write
  // hands them to the browser's storage, which takes them a few milliseconds
  // later: Pending until then, Failed (error says why) when it refused them.
  enum class Storage : int32_t { Stored, Pending, Failed };
  static Storage StorageState(std::string& error);
};

}  // namespace engine

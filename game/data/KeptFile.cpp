/*
 * Runs a caller's parser over one small file, logs each complaint with the file's kind and path,
 * and sets aside a copy of text that drew any.
 */
#include "game/data/KeptFile.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/AtomicFile.h"

namespace game {

void ReadKeptFile(const std::string& path, size_t maxBytes, const std::string& kind, const std::string& unreadable,
                  const std::function<void(const std::string& text, std::vector<std::string>& problems)>& parse) {
  const engine::FileText::Result file = engine::AtomicFile::Read(path, maxBytes);
  std::vector<std::string> problems;
  if (file.Text)
    parse(*file.Text, problems);
  else if (file.Problem != engine::FileText::Fault::Missing)
    problems.push_back(file.Error + "; " + unreadable);
  if (problems.empty()) return;
  for (const std::string& p : problems) engine::Log::Warning(kind + " file \"" + path + "\": " + p);
  std::string message;
  // Without text there is nothing to copy, so the folder lock is tried only for a file that was
  // read. HeldByOther alone stops the copy; other lock results let it go ahead.
  if (file.Text &&
      engine::ApplicationPaths::LockPersistentDir(message) != engine::ApplicationPaths::DataLock::HeldByOther) {
    // The kind opens the warnings above but stands mid-sentence below, so "Settings" becomes
    // "settings".
    std::string lower = kind;
    if (!lower.empty()) lower[0] = char(std::tolower(static_cast<unsigned char>(lower[0])));
    std::string error;
    if (engine::AtomicFile::Write(path + ".rejected", *file.Text, error))
      engine::Log::Warning("Kept the " + lower + " file as it was in \"" + path + ".rejected\"");
    else
      engine::Log::Error("Could not keep the " + lower + " file as \"" + path + ".rejected\": " + error);
  }
}

}  // namespace game

#pragma once
// Reads one of the game's own small files in the data folder (the settings,
// the stage records): a file that is missing is no problem; one that cannot be
// read or that parse finds fault with is logged, line by line, as "<Kind> file
// "<path>": <problem>", and a file that was read but refused is kept beside it
// as "<path>.rejected" (while no other game owns the folder) so that nothing a
// player had is lost. parse reads the text and adds its problems; unreadable
// is added when the file exists but cannot be read. Main thread.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace game {

void ReadKeptFile(const std::string& path, size_t maxBytes, const std::string& kind, const std::string& unreadable,
                  const std::function<void(const std::string& text, std::vector<std::string>& problems)>& parse);

}  // namespace game

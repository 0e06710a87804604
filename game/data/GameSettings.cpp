/*
 * Turns the player's choices into JSON text and back, and keeps them in a file in the persistent
 * folder. Load resets the choices, then passes the file's text to Parse, which overwrites just the
 * fields it accepts. Save checks the folder lock before it writes the text from ToText.
 */
#include "game/data/GameSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/AtomicFile.h"
#include "game/data/KeptFile.h"

namespace game {

void GameSettings::SetSensitivity(int32_t step) {
  // With 3 steps, -1 becomes 0 and 7 becomes 2, so SteeringScale can index its array without a
  // check.
  m_Sensitivity = step < 0 ? 0 : step >= SENSITIVITY_STEPS ? SENSITIVITY_STEPS - 1 : step;
}

std::string GameSettings::ToText() const {
  // The ordered kind keeps the keys in the order set here; plain json would sort them by name.
  nlohmann::ordered_json j;
  j["sound"] = m_SoundOn;
  j["music"] = m_MusicOn;
  j["vibration"] = m_VibrationOn;
  j["sensitivity"] = m_Sensitivity;
  j["skin"] = m_Skin;
  return j.dump();
}

void GameSettings::Parse(const std::string& text, std::vector<std::string>& problems) {
  // The false turns exceptions off: broken text gives a discarded value, tested next.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    problems.push_back("not a JSON object; using the default settings");
    return;
  }
  auto flag = [&](const char* key, bool& out) {
    if (!j.contains(key)) return;
    if (j[key].is_boolean())
      out = j[key].get<bool>();
    else
      problems.push_back(std::string(key) + " " + j[key].dump() + " is not true or false; keeping " +
                         (out ? "true" : "false"));
  };
  auto count = [&](const char* key, int32_t& out, int32_t highest) {
    if (!j.contains(key)) return;
    const nlohmann::json& v = j[key];
    // A fraction such as 1.0 is refused too, since it is not stored as an integer.
    if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= highest)
      out = int32_t(v.get<int64_t>());
    else
      problems.push_back(std::string(key) + " " + v.dump() + " is not a whole number from 0 to " +
                         std::to_string(highest) + "; keeping " + std::to_string(out));
  };
  flag("sound", m_SoundOn);
  flag("music", m_MusicOn);
  flag("vibration", m_VibrationOn);
  count("sensitivity", m_Sensitivity, SENSITIVITY_STEPS - 1);
  count("skin", m_Skin, MAX_SKIN);
}

std::string GameSettings::Path() const { return engine::ApplicationPaths::PersistentDir() + "/" + FILE_NAME; }

// Parse leaves missing and refused keys alone, so without the reset a second Load would keep the
// earlier choices for them.
void GameSettings::Load() {
  // The defaults first (the authored sensitivity factors stay).
  m_SoundOn = m_MusicOn = m_VibrationOn = true;
  m_Sensitivity = DEFAULT_SENSITIVITY;
  m_Skin = 0;
  ReadKeptFile(Path(), MAX_FILE_BYTES, "Settings", "using the default settings",
               [this](const std::string& text, std::vector<std::string>& problems) { Parse(text, problems); });
}

bool GameSettings::Save() const {
  const std::string path = Path();
  std::string message;
  // Only a lock held by another game stops the save; any other outcome goes on to the write, whose
  // failure is logged below.
  if (engine::ApplicationPaths::LockPersistentDir(message) == engine::ApplicationPaths::DataLock::HeldByOther) {
    engine::Log::Warning("Settings not saved to \"" + path + "\": another running game owns the data folder");
    return false;
  }
  std::string error;
  if (engine::AtomicFile::Write(path, ToText(), error)) return true;
  engine::Log::Error("Could not save the settings to \"" + path + "\": " + error);
  return false;
}

}  // namespace game

#pragma once
// The player's own choices, kept apart from the progress: sound effects,
// music and vibration on or off, the steering sensitivity (one of
// SENSITIVITY_STEPS steps, each a factor on the finger's movement authored
// in content) and the skin to wear. One shared asset ("GameSettings"), read
// from "<data folder>/settings.json" at start-up and written back whenever a
// choice changes, in one compact JSON object:
//   {"sound":true,"music":true,"vibration":true,"sensitivity":1,"skin":0}
//
// Reading takes what it can: a missing file gives the defaults; a key that is
// missing or holds a value of the wrong kind or range keeps its default, with
// a warning naming it; a file that is not a JSON object (or too large) gives
// the defaults with a warning. Whenever something was not taken as it stood,
// the file's bytes are first kept in "settings.json.rejected", so the next
// write loses nothing. Writing replaces the file atomically (AtomicFile) and
// only while this game owns the data folder (its lock, as the save file):
// a second game on the same folder plays with its choices unsaved.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace game {

class GameSettings : public engine::Asset {
 public:
  static constexpr const char* ASSET_NAME = "GameSettings";
  static constexpr const char* FILE_NAME = "settings.json";
  static constexpr int32_t SENSITIVITY_STEPS = 3;
  static constexpr int32_t DEFAULT_SENSITIVITY = 1;
  static constexpr int32_t MAX_SKIN = 63;
  static constexpr size_t MAX_FILE_BYTES = 16 * 1024;

  bool SoundOn() const { return m_SoundOn; }
  void SetSoundOn(bool on) { m_SoundOn = on; }
  bool MusicOn() const { return m_MusicOn; }
  void SetMusicOn(bool on) { m_MusicOn = on; }
  bool VibrationOn() const { return m_VibrationOn; }
  void SetVibrationOn(bool on) { m_VibrationOn = on; }
  // 0 (gentle) .. SENSITIVITY_STEPS - 1 (quick); out-of-range values are held to the range.
  int32_t Sensitivity() const { return m_Sensitivity; }
  void SetSensitivity(int32_t step);
  int32_t Skin() const { return m_Skin; }
  void SetSkin(int32_t skin) { m_Skin = skin < 0 ? 0 : skin > MAX_SKIN ? MAX_SKIN : skin; }

  // The authored factor of each sensitivity step on the finger's movement.
  void SetSensitivityScales(const std::array<float, SENSITIVITY_STEPS>& scales) { m_SensitivityScales = scales; }
  float SteeringScale() const { return m_SensitivityScales[size_t(m_Sensitivity)]; }

  std::string ToText() const;
  // Takes every valid choice of text into this record; problems say what was not taken.
  void Parse(const std::string& text, std::vector<std::string>& problems);

  std::string Path() const;
  // Reads the file (the defaults where it has nothing usable).
  void Load();
  // Writes the file: false (after logging why) when it could not be written
  // or another game owns the data folder.
  bool Save() const;

 private:
  bool m_SoundOn = true;
  bool m_MusicOn = true;
  bool m_VibrationOn = true;
  int32_t m_Sensitivity = DEFAULT_SENSITIVITY;
  int32_t m_Skin = 0;
  std::array<float, SENSITIVITY_STEPS> m_SensitivityScales{0.6f, 1.f, 1.5f};
};

}  // namespace game

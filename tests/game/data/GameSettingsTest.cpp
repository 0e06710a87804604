// The player's settings file: what a file on disk gives, what is kept of a
// file that could not be taken as it stood, and that a second game on the same
// folder never writes it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/resources/ApplicationPaths.h"
#include "game/data/GameSettings.h"
#include "support/TempDir.h"

namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ApplicationPaths::SetPersistentDir(dir.Str()); }
  void TearDown() override { engine::ApplicationPaths::SetPersistentDir(""); }
  testsupport::TempDir dir;
  engine::LogCapture log;
  game::GameSettings settings;
};

TEST_F(GameSettingsTest, AFileGivesWhatItCanAndKeepsTheRestAsItWas) {
  struct Case {
    const char* Text;  // nullptr: no file
    bool Sound, Music, Vibration;
    int32_t Sensitivity, Skin;
    bool Rejected;  // kept in settings.json.rejected
  };
  const Case cases[] = {
      {nullptr, true, true, true, 1, 0, false},
      {R"({"sound":false,"music":false,"vibration":false,"sensitivity":0,"skin":2})", false, false, false, 0, 2, false},
      {R"({"music":false})", true, false, true, 1, 0, false},  // missing keys keep their defaults
      {R"({"sound":0,"sensitivity":3,"skin":-1,"music":false})", true, false, true, 1, 0, true},
      {R"({"sensitivity":1.5,"vibration":"no"})", true, true, true, 1, 0, true},
      {"[1,2]", true, true, true, 1, 0, true},
      {"{\"sound\":fal", true, true, true, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text ? c.Text : "(no file)");
    std::filesystem::remove(dir.Path() / "settings.json");
    std::filesystem::remove(dir.Path() / "settings.json.rejected");
    if (c.Text) dir.Write("settings.json", c.Text);
    settings.SetSoundOn(!c.Sound);  // the file, not what was there before, decides
    settings.Load();
    EXPECT_EQ(settings.SoundOn(), c.Sound);
    EXPECT_EQ(settings.MusicOn(), c.Music);
    EXPECT_EQ(settings.VibrationOn(), c.Vibration);
    EXPECT_EQ(settings.Sensitivity(), c.Sensitivity);
    EXPECT_EQ(settings.Skin(), c.Skin);
    EXPECT_EQ(std::filesystem::exists(dir.Path() / "settings.json.rejected"), c.Rejected);
    if (c.Rejected) {
      EXPECT_EQ(dir.Read("settings.json.rejected"), c.Text);
    }
  }
  EXPECT_GE(
      log.CountContaining("Settings file \"" + dir.Str() + "/settings.json\": sensitivity 3 is not a whole number"), 1);
}

TEST_F(GameSettingsTest, WhatIsSavedLoadsBackAndASecondGameNeverWrites) {
  settings.SetMusicOn(false);
  settings.SetSensitivity(7);  // held to the last step
  settings.SetSkin(2);
  ASSERT_TRUE(settings.Save());
  game::GameSettings again;
  again.Load();
  EXPECT_FALSE(again.MusicOn());
  EXPECT_EQ(again.Sensitivity(), game::GameSettings::SENSITIVITY_STEPS - 1);
  EXPECT_EQ(again.Skin(), 2);
  EXPECT_EQ(log.CountContaining("Settings file"), 0);

  // Another game owns the folder: nothing is written.
  engine::ApplicationPaths::UnlockPersistentDir();
  const int first = ::open((dir.Path() / ".lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(first, 0);
  ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
  const std::string before = dir.Read("settings.json");
  again.SetMusicOn(true);
  EXPECT_FALSE(again.Save());
  EXPECT_EQ(dir.Read("settings.json"), before);
  EXPECT_EQ(log.CountContaining("Settings not saved"), 1);
  ::close(first);
}

}  // namespace

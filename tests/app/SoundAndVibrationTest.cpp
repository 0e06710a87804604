// The sound and the vibration of a run, heard through the event log of a
// stage the bot plays in process, and the synthesised clips themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "app/Autoplay.h"
#include "app/RunUiFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "game/frame/EventLog.h"
#include "game/frame/StageEvents.h"
#include "game/ui/RunSounds.h"

namespace {

using runui::json;

// Samples of a 16-bit mono PCM file as the sound generator writes it, from -1 to 1.
std::vector<float> ReadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out;
  if (bytes.size() < 44) return out;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2)
    out.push_back(float(int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1]) << 8))) / 32768.f);
  return out;
}

float Peak(const std::vector<float>& samples) {
  float peak = 0.f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(GeneratedSounds, EveryClipPeaksAtMostOneDecibelBelowFullScaleAndTheMusicLayersLoopTogether) {
  const float limit = std::pow(10.f, -1.f / 20.f);  // -1 dBFS
  int clips = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QR_SYNTHESISED_SOUNDS)) {
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::vector<float> samples = ReadWav(entry.path());
    ASSERT_FALSE(samples.empty());
    EXPECT_LE(Peak(samples), limit);
    EXPECT_GT(Peak(samples), 0.05f) << "audible";
    ++clips;
  }
  EXPECT_GE(clips, 12);
  const auto base = ReadWav(std::string(QR_SYNTHESISED_SOUNDS) + "/music_base.wav");
  const auto drive = ReadWav(std::string(QR_SYNTHESISED_SOUNDS) + "/music_drive.wav");
  EXPECT_EQ(base.size(), drive.size());
  // The loop's seam: it ends where it starts, near silence, so it does not click.
  EXPECT_LT(std::abs(base.back()), 0.05f);
  EXPECT_LT(std::abs(drive.back()), 0.05f);
}

// What the game ships is the synthesised sounds compressed: each decodes to
// its sound's rate and length, never clips, keeps its loudness over time
// (window by window) and, for the music, its loop seam; and no other sound
// file is shipped.
TEST(GeneratedSounds, TheShippedCompressedClipsAreTheSynthesisedSounds) {
  const std::filesystem::path shipped = std::string(QR_BUILD_CONTENT) + "/Sounds";
  int clips = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QR_SYNTHESISED_SOUNDS)) {
    if (entry.path().extension() != ".wav") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    const std::vector<float> wav = ReadWav(entry.path());
    const std::filesystem::path ogg = shipped / (name + ".ogg");
    ASSERT_TRUE(std::filesystem::exists(ogg));
    const auto clip = engine::AudioClip::Load(ogg.string());
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 44100);
    ASSERT_EQ(clip->Samples().size(), wav.size()) << "the same length to the sample";
    EXPECT_LT(Peak(clip->Samples()), 0.999f) << "clips";
    // Loudness in 10 ms windows, wherever the synthesised sound is not near
    // silence (-40 dB): within 3 dB.
    const size_t window = 441;
    int loud = 0, off = 0;
    for (size_t at = 0; at + window <= wav.size(); at += window) {
      double a = 0, b = 0;
      for (size_t i = at; i < at + window; ++i) {
        a += double(wav[i]) * wav[i];
        b += double(clip->Samples()[i]) * clip->Samples()[i];
      }
      if (std::sqrt(a / window) < 0.01) continue;
      ++loud;
      const double db = 10.0 * std::log10((b + 1e-12) / a);
      if (std::abs(db) > 3.0) ++off;
    }
    EXPECT_GT(loud, 0);
    EXPECT_EQ(off, 0) << off << " of " << loud << " windows more than 3 dB louder or softer";
    if (name.rfind("music_", 0) == 0) {
      EXPECT_LT(std::abs(clip->Samples().back()), 0.05f) << "the loop's seam";
    }
    ++clips;
  }
  EXPECT_GE(clips, 12);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shipped))
    if (entry.path().filename().string()[0] != '.') ++files;
  EXPECT_EQ(files, clips) << "only the compressed sounds are shipped";
}

class SoundAndVibration : public runui::RunUiFixture {
 protected:
  void TearDown() override {
    game::EventLog::Close();
    RunUiFixture::TearDown();
  }
  void OnGoal() { ++m_Goals; }
  // The bot plays stage 1 to its goal with the event log open; returns the log.
  std::vector<json> Play(app::AutoplayMode mode, const std::function<void()>& eachFrame = {}) {
    const std::string path = (m_Dir / "events.jsonl").string();
    std::string error;
    EXPECT_TRUE(game::EventLog::Open(path, error)) << error;
    Shutdown();
    m_Bot = std::make_unique<app::Autoplay>(mode, 1, 1);
    m_Goals = 0;
    m_BeforeBoot = [this](engine::Engine& e) {
      e.AddSystem<engine::AudioSystem>(engine::AudioSystem::Backend::Silent);
      m_Bot->Install(e);
      e.SharedAssets()
          .Get<game::StageEvents>("StageEvents")
          .OnGoal.Subscribe(game::Action::Bind(this, &SoundAndVibration::OnGoal));
    };
    Boot();
    for (int i = 0; i < 3000 && m_Goals == 0; ++i) {
      Frames(1);
      if (eachFrame) eachFrame();
    }
    EXPECT_EQ(m_Goals, 1);
    game::EventLog::Close();
    std::vector<json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  // What the log holds in each frame of an event, by the event's name.
  static std::vector<std::vector<std::string>> AtEach(const std::vector<json>& log, const std::string& event) {
    std::vector<std::vector<std::string>> out;
    for (const json& e : log) {
      if (e["event"] != event) continue;
      std::vector<std::string> same;
      for (const json& f : log)
        if (f["frame"] == e["frame"]) {
          if (f["event"] == "Sound") same.push_back("Sound " + f["name"].get<std::string>());
          if (f["event"] == "Vibrate") same.push_back("Vibrate " + f["strength"].dump());
        }
      out.push_back(same);
    }
    return out;
  }
  int m_Goals = 0;
};

TEST_F(SoundAndVibration, ARightAndAWrongHitEachSoundAndPulseAndTheSettingsSilenceThem) {
  const auto log = Play(app::AutoplayMode::WrongThenCorrect);
  const auto wrong = AtEach(log, "OnCollideInCorrectWall");
  const auto right = AtEach(log, "OnCollideCorrectWall");
  ASSERT_EQ(wrong.size(), 3u);
  ASSERT_EQ(right.size(), 3u);
  for (const auto& w : wrong) EXPECT_EQ(w, (std::vector<std::string>{"Sound Incorrect", "Sound Thud", "Vibrate 1.0"}));
  for (const auto& r : right)
    EXPECT_EQ(r, (std::vector<std::string>{"Sound Correct", "Sound Shatter", "Vibrate 0.35"}));
  for (const char* other : {"OnCollideAnswerDecisionWall", "OnPlayerStandUp", "OnGetDiamond", "OnGoal"}) {
    SCOPED_TRACE(other);
    const auto at = AtEach(log, other);
    ASSERT_FALSE(at.empty());
    EXPECT_FALSE(at[0].empty()) << "a sound goes with it";
  }
  // Off in the settings: the same stage without a sound or a pulse.
  Shutdown();
  WriteFile("settings.json", R"({"sound":false,"vibration":false})");
  std::filesystem::remove(m_Dir / "savedata.json");
  const auto quiet = Play(app::AutoplayMode::WrongThenCorrect);
  EXPECT_EQ(AtEach(quiet, "OnCollideInCorrectWall").size(), 3u);
  for (const json& e : quiet) EXPECT_TRUE(e["event"] != "Sound" && e["event"] != "Vibrate") << e.dump();
}

TEST_F(SoundAndVibration, TheMusicLiftsWithTheSpeedAndDucksUnderTheJingle) {
  game::RunSounds* sounds = nullptr;
  float driveAtStart = -1.f, baseAtStart = -1.f, driveLast = 0.f;
  int frame = 0;
  Play(app::AutoplayMode::Correct, [&] {
    if (!sounds) sounds = Eng().Scenes().FindLive<game::RunSounds>();
    if (++frame == 40) {
      driveAtStart = sounds->DriveVolume();
      baseAtStart = sounds->BaseVolume();
    }
    driveLast = sounds->DriveVolume();
  });
  ASSERT_TRUE(sounds);
  EXPECT_EQ(driveAtStart, 0.f) << "no drive layer at the start's speed";
  EXPECT_GT(baseAtStart, 0.3f);
  EXPECT_GT(driveLast, 0.3f) << "three right answers bring the drive layer in";
  // Ducked under the jingle, back up after it.
  Frames(20);
  EXPECT_LT(sounds->BaseVolume(), baseAtStart * 0.5f);
  Frames(60);
  EXPECT_NEAR(sounds->BaseVolume(), baseAtStart, 0.01f);
  // Music off: both layers fade to silence within their fade time.
  Asset<game::GameSettings>(game::GameSettings::ASSET_NAME).SetMusicOn(false);
  Frames(20);
  EXPECT_EQ(sounds->BaseVolume(), 0.f);
  EXPECT_EQ(sounds->DriveVolume(), 0.f);
  // The loops were started on the mixer.
  int music = 0;
  for (const auto& p : engine::AudioSystem::Current()->Played()) music += p.Clip.find("music_") != std::string::npos;
  EXPECT_EQ(music, 2);
}

}  // namespace

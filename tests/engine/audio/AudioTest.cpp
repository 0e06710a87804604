// WAV parsing on generated files, Ogg Vorbis decoding of the game's sounds, the mixer's voices (heard through Mix, as
// the device would), and start-up with and without an SDL device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Hearing.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Low byte first, as RIFF stores its numbers, whatever the host's own order: 16 goes out as 10 00
// 00 00 in hex.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Writes exactly four characters and no terminator, so a tag must have at least four: "fmt " needs
// its trailing space.
void Tag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// A RIFF/WAVE file holding the given samples in [-1, 1] as format/bits.
std::vector<uint8_t> Wav(const std::vector<float>& s, uint16_t channels, uint32_t rate, uint16_t format,
                         uint16_t bits) {
  std::vector<uint8_t> data;
  for (float v : s) {
    // Format 3 is IEEE float: the bit pattern is copied unchanged, so the samples can be compared
    // exactly. The bits argument still goes into the header, so callers must pass 32 with it.
    if (format == 3) {
      uint32_t u;
      std::memcpy(&u, &v, 4);
      Put32(data, u);
    } else if (bits == 8) {
      // 8-bit WAV samples are unsigned around a midpoint of 128: 0.5 is stored as 64 + 128 = 192
      // and -0.5 as 64.
      data.push_back(static_cast<uint8_t>(std::lround(v * 127.f) + 128));
    } else if (bits == 16) {
      Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.f))));
    } else if (bits == 24) {
      // Only the low three bytes are kept; the sign survives in the top bit of the third. For
      // example -0.5 becomes -4194304, written as 00 00 C0. Any other integer width falls through
      // and adds no samples.
      int32_t q = static_cast<int32_t>(std::lround(v * 8388607.f));
      for (int i = 0; i < 3; ++i) data.push_back(static_cast<uint8_t>(q >> (8 * i)));
    }
  }
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  // The RIFF size counts everything after itself: "WAVE" (4), the fmt chunk's header and body (8 +
  // 16), the data chunk's header (8) and the samples. Two 16-bit mono samples give 40 in a file of
  // 48 bytes.
  Put32(b, static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size()));
  Tag(b, "WAVE");
  Tag(b, "fmt ");
  Put32(b, 16);
  Put16(b, format);
  Put16(b, channels);
  Put32(b, rate);
  // Bytes per second, followed by bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
  Put32(b, rate * channels * bits / 8);
  Put16(b, static_cast<uint16_t>(channels * bits / 8));
  Put16(b, bits);
  Tag(b, "data");
  Put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// The four samples are two stereo frames, so FrameCount counts per channel while Samples holds all
// of them interleaved. Each tolerance allows for the rounding of its width; float must come back
// exactly.
TEST(AudioClipTest, ReadsEveryPcmWidthAndFloat) {
  const std::vector<float> samples{0.f, 0.5f, -0.5f, 0.25f};
  struct Case {
    uint16_t format, bits;
    float tolerance;
  };
  for (Case c : {Case{1, 8, 0.01f}, Case{1, 16, 1e-4f}, Case{1, 24, 1e-6f}, Case{3, 32, 0.f}}) {
    auto clip = AudioClip::FromWavBytes(Wav(samples, 2, 22050, c.format, c.bits), "t.wav");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->FrameCount(), 2);
    ASSERT_EQ(clip->Samples().size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(clip->Samples()[i], samples[i], c.tolerance) << c.bits << " bits";
  }
}

TEST(AudioClipTest, BadFilesNameTheFault) {
  auto good = Wav({0.f, 0.1f}, 1, 8000, 1, 16);
  auto truncated = good;
  // The data chunk still announces 4 bytes, but only 3 are left.
  truncated.resize(truncated.size() - 1);
  auto noData = good;
  // 12 bytes of RIFF header and 24 of fmt chunk: the file ends just before the "data" tag.
  noData.resize(36);
  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  };
  // The last file has a well-formed layout but an empty data chunk, since Wav writes no 4-bit
  // samples; the format is what must be reported.
  const Case cases[] = {
      {{'n', 'o', 'p', 'e'}, "not a RIFF/WAVE file"},
      {truncated, "truncated"},
      {noData, "no data chunk"},
      {Wav({0.f}, 1, 8000, 2, 4), "unsupported format 2"},
  };
  for (const Case& c : cases) {
    try {
      AudioClip::FromWavBytes(c.bytes, "bad.wav");
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("bad.wav"), std::string::npos);
    }
  }
  EXPECT_THROW(AudioClip::Load("/nonexistent/sound.wav"), std::runtime_error);
}

// The game's own compressed sounds (written by the build) as the sound
// files a player's copy might hold: whole, cut short and damaged.
std::vector<uint8_t> ShippedOgg(const std::string& name) {
  // A sound that cannot be opened gives an empty vector, not an error, so callers check the size
  // before using it.
  std::ifstream in(std::string(QR_BUILD_CONTENT) + "/Sounds/" + name + ".ogg", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioClipTest, OggVorbisDecodesAndBadStreamsNameTheFault) {
  const std::vector<uint8_t> good = ShippedOgg("button");
  // Also guards the slices below: the first 60 bytes and the 64 overwritten from a third of the
  // way in both lie inside a file of this size.
  ASSERT_GT(good.size(), 1000u);
  const auto clip = AudioClip::FromOggBytes(good, "button.ogg");
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->SampleRate(), 44100);
  EXPECT_GT(clip->Length(), 0.03f);
  EXPECT_LT(clip->Length(), 1.f);

  // A stream that decodes to more samples than the limit is refused; one at
  // the limit is not.
  EXPECT_NO_THROW(AudioClip::FromOggBytes(good, "long.ogg", clip->FrameCount()));
  try {
    // The clip is mono, so frames and samples are the same number here, and a limit one lower is
    // the nearest that must fail.
    AudioClip::FromOggBytes(good, "long.ogg", clip->FrameCount() - 1);
    ADD_FAILURE() << "a stream over the limit decoded";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("decodes to more than"), std::string::npos) << e.what();
  }

  // Enough to start like an Ogg file, but it ends before the Vorbis headers are complete.
  std::vector<uint8_t> headersOnly(good.begin(), good.begin() + 60);
  std::vector<uint8_t> notVorbis = {'O', 'g', 'g', 'S'};
  // resize fills only the new bytes, so the "OggS" mark stays in front and the check for an Ogg
  // file passes; the fault is found one stage later.
  notVorbis.resize(200, 0x5a);
  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  };
  const Case cases[] = {
      {{'R', 'I', 'F', 'F', 0, 0}, "not an Ogg file"},
      {notVorbis, "not a Vorbis stream"},
      {headersOnly, "not a Vorbis stream"},
  };
  for (const Case& c : cases) {
    try {
      AudioClip::FromOggBytes(c.bytes, "bad.ogg");
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("bad.ogg"), std::string::npos);
    }
  }
  // Cut short or with its audio overwritten, a stream either gives an error or
  // a sound no longer than the whole one, in range (the sanitizer build
  // checks that nothing is read out of bounds).
  for (size_t cut : {good.size() / 2, good.size() - 1}) {
    std::vector<uint8_t> shorter(good.begin(), good.begin() + ptrdiff_t(cut));
    try {
      const auto partial = AudioClip::FromOggBytes(shorter, "short.ogg");
      EXPECT_LE(partial->FrameCount(), clip->FrameCount());
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("short.ogg"), std::string::npos);
    }
  }
  for (uint8_t fill : {uint8_t(0x00), uint8_t(0xff), uint8_t(0x3c)}) {
    std::vector<uint8_t> damaged = good;
    for (size_t i = damaged.size() / 3; i < damaged.size() / 3 + 64; ++i) damaged[i] = fill;
    try {
      const auto decoded = AudioClip::FromOggBytes(damaged, "damaged.ogg");
      // The assertion stops at the first bad sample instead of reporting thousands. NaN fails it
      // too, because comparing with NaN is false.
      for (float v : decoded->Samples()) ASSERT_LE(std::abs(v), 1.f);
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("damaged.ogg"), std::string::npos);
    }
  }
}

TEST(AudioClipTest, LoadTellsTheFormatsApartByTheirFirstBytes) {
  // The process id keeps test processes running side by side out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qr-audio-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary, closed and flushed at the end of its statement, so the file is
  // complete before the path is handed to Load.
  const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return (dir / name).string();
  };
  // Named for the other format: the contents decide.
  EXPECT_EQ(AudioClip::Load(write("really-ogg.wav", ShippedOgg("button")))->SampleRate(), 44100);
  EXPECT_EQ(AudioClip::Load(write("really-wav.ogg", Wav({0.f, 0.5f}, 1, 8000, 1, 16)))->SampleRate(), 8000);
  EXPECT_THROW(AudioClip::Load(write("neither.ogg", {'n', 'o', 'p', 'e'})), std::runtime_error);
  std::filesystem::remove_all(dir);
}

// Sets up a loaded scene with an emitter on "Player" and a listener on "Main Camera", over an
// audio system without a device. The scene must be registered and loaded before objects can be
// created in it. The raw pointers refer to things made through engine and are good only while it
// lives.
class SoundEmitterTest : public ::testing::Test {
 protected:
  SoundEmitterTest() {
    engine.Scenes().Register("Test", [](Scene&) {});
    engine.Scenes().LoadNow("Test");
    audio = &engine.AddSystem<AudioSystem>(AudioSystem::Backend::Silent);
    SceneObject& player = engine.Scenes().ActiveScene()->CreateObject("Player");
    source = &player.Add<SoundEmitter>();
    camera = &engine.Scenes().ActiveScene()->CreateObject("Main Camera");
    camera->Add<Hearing>();
    // 44.1 kHz mono, constant levels: easy to add up in the mix.
    a = AudioClip::FromWavBytes(Wav(std::vector<float>(441, 0.25f), 1, 44100, 3, 32), "Correct");
    // The first clip lasts 441 / 44100 s = 10 ms and this one 20 ms, at twice the level. The tests
    // rely on both differences to tell which voices are still playing.
    b = AudioClip::FromWavBytes(Wav(std::vector<float>(882, 0.5f), 1, 44100, 3, 32), "GetDiamond");
  }
  Engine engine;
  AudioSystem* audio = nullptr;
  SoundEmitter* source = nullptr;
  SceneObject* camera = nullptr;
  std::shared_ptr<const AudioClip> a, b;
};

// The second clip plays at half volume, 0.5 * 0.5 = 0.25, so each of the three voices adds 0.25 to
// the sum.
TEST_F(SoundEmitterTest, OneShotsOverlapAndEndWithTheirClips) {
  EXPECT_FALSE(audio->HasDevice());
  source->PlayOnce(a);
  source->PlayOnce(b, 0.5f);
  source->PlayOnce(a);
  ASSERT_EQ(audio->Played().size(), 3u);
  EXPECT_EQ(audio->Played()[1].Clip, "GetDiamond");
  EXPECT_EQ(audio->Played()[1].Source, "Player");
  EXPECT_EQ(audio->Played()[1].Volume, 0.5f);
  EXPECT_TRUE(audio->Played()[1].Heard);
  EXPECT_EQ(audio->ActiveVoiceCount(), 3);
  // Mix writes interleaved stereo, two floats per frame; 441 frames is exactly the length of the
  // shorter clip.
  std::vector<float> out(2 * 441);
  audio->Mix(out.data(), 441);
  EXPECT_NEAR(out[0], 0.25f + 0.25f + 0.25f, 1e-6f);  // both channels of a mono clip
  EXPECT_NEAR(out[1], 0.75f, 1e-6f);
  EXPECT_EQ(audio->ActiveVoiceCount(), 1);  // the two short ones are done
  audio->Mix(out.data(), 441);
  EXPECT_NEAR(out[0], 0.25f, 1e-6f);
  audio->Mix(out.data(), 441);
  // The buffer still held 0.25 from the call before, so Mix must overwrite it with silence even
  // when no voice is left.
  EXPECT_EQ(out[0], 0.f);
  EXPECT_EQ(audio->ActiveVoiceCount(), 0);
}

TEST_F(SoundEmitterTest, ALoopPlaysOnPastItsEndAtTheVolumeItIsGivenUntilStopped) {
  // A ramp, so the mix shows where in the clip a loop is.
  std::vector<float> ramp(100);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 100.f;
  auto clip = std::make_shared<const AudioClip>("Music", 1, 44100, ramp);
  const int32_t id = audio->StartLoop(clip, 0.5f, "Music");
  ASSERT_GT(id, 0);
  EXPECT_EQ(audio->Played().back().Clip, "Music");
  std::vector<float> out(2 * 250);
  audio->Mix(out.data(), 250);
  // Index 2 * 10 is the left channel of frame 10: ramp value 0.10 at half volume is 0.05. Frame
  // 110 is frame 10 of the second round.
  EXPECT_NEAR(out[2 * 10], 0.05f, 1e-6f);
  EXPECT_NEAR(out[2 * 110], 0.05f, 1e-6f);  // round again from the start
  // Frame 249 is frame 49 of the third round: 0.49 * 0.5.
  EXPECT_NEAR(out[2 * 249], 0.245f, 1e-6f);
  EXPECT_EQ(audio->ActiveVoiceCount(), 1);
  audio->SetLoopVolume(id, 0.f);
  EXPECT_EQ(audio->LoopVolume(id), 0.f);
  audio->Mix(out.data(), 250);
  // The ramp has no negative values, so a maximum of 0 means the whole buffer is silent. The loop
  // stays a live voice at volume 0.
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.f);
  // Without a device the loop is played out in real time and stays.
  engine.Step(1.f);
  EXPECT_EQ(audio->ActiveVoiceCount(), 1);
  audio->StopLoop(id);
  EXPECT_EQ(audio->ActiveVoiceCount(), 0);
  // -1 means that no such loop is playing, as distinct from the 0 a muted loop reports. A null
  // clip gives id 0, which is no valid loop id.
  EXPECT_EQ(audio->LoopVolume(id), -1.f);
  EXPECT_EQ(audio->StartLoop(nullptr, 1.f, "Music"), 0);
}

TEST_F(SoundEmitterTest, SilentCasesStillRecordOrPlayNothing) {
  camera->SetSwitchedOn(false);  // no listener: recorded, not heard
  source->PlayOnce(a);
  ASSERT_EQ(audio->Played().size(), 1u);
  EXPECT_FALSE(audio->Played()[0].Heard);
  EXPECT_EQ(audio->ActiveVoiceCount(), 0);
  camera->SetSwitchedOn(true);
  source->SetEnabled(false);  // a disabled source plays nothing at all
  source->PlayOnce(a);
  EXPECT_EQ(audio->Played().size(), 1u);
  source->SetEnabled(true);
  source->PlayOnce(nullptr);
  source->Play();  // no clip set
  EXPECT_EQ(audio->Played().size(), 1u);
}

// No device asks for the mix here, so Step is what moves the voices on: 15 ms ends the 10 ms clip
// only, and 30 ms in total ends both.
TEST_F(SoundEmitterTest, WithoutADeviceVoicesEndInRealTimeAndTheRecordStaysBounded) {
  source->PlayOnce(a);  // 10 ms
  source->PlayOnce(b);  // 20 ms
  engine.Step(0.015f);
  EXPECT_EQ(audio->ActiveVoiceCount(), 1);
  engine.Step(0.015f);
  EXPECT_EQ(audio->ActiveVoiceCount(), 0);
  // Five more than the record keeps, so the oldest entries must go and the newest stay. The last
  // index is PLAYED_KEPT + 4, which is even, and so picks the first clip, only while PLAYED_KEPT
  // is even.
  for (size_t i = 0; i < AudioSystem::PLAYED_KEPT + 5; ++i) source->PlayOnce(i % 2 ? b : a);
  ASSERT_EQ(audio->Played().size(), AudioSystem::PLAYED_KEPT);
  EXPECT_EQ(audio->Played().back().Clip, "Correct");  // the last one asked for (an even index)
}

TEST(AudioSystemTest, SdlBackendOpensTheDummyDriverOrFallsBackSilently) {
  for (const char* driver : {"dummy", "no-such-driver"}) {
    // Must be set before the audio system is added, because SDL reads the variable when its audio
    // starts.
    setenv("SDL_AUDIODRIVER", driver, 1);
    LogCapture log;
    Engine engine;
    engine.Scenes().Register("Test", [](Scene&) {});
    engine.Scenes().LoadNow("Test");
    auto& audio = engine.AddSystem<AudioSystem>();
    SceneObject& go = engine.Scenes().ActiveScene()->CreateObject("Source");
    go.Add<Hearing>();
    auto clip = AudioClip::FromWavBytes(Wav(std::vector<float>(100, 0.1f), 1, 22050, 1, 16), "Beep");
    go.Add<SoundEmitter>().PlayOnce(clip);
    EXPECT_EQ(audio.Played().size(), 1u) << driver;
    if (std::string(driver) == "dummy")
      EXPECT_TRUE(audio.HasDevice());
    else
      EXPECT_EQ(log.CountContaining("sounds stay silent"), 1);
  }
  // Leaves a working driver name behind for tests that run later in the same process.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace engine

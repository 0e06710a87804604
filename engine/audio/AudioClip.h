#pragma once
// A sound loaded from an Ogg Vorbis file (decoded with stb_vorbis) or a WAV
// file (RIFF, PCM 8/16/24/32-bit or 32-bit float), any channel count and rate,
// kept as interleaved float samples in [-1, 1]. Load tells them apart by their
// first bytes ("OggS" or "RIFF"), whatever the file's name.
// Immutable; shared by sources and the mixer through shared_ptr<const>, so a
// sound still playing outlives the code that asked for it.
// Errors (missing file, neither format, unsupported format, truncated or
// undecodable data, an Ogg file decoding to more than its limit of samples) throw
// std::runtime_error naming the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, int32_t channels, int32_t sampleRate, std::vector<float> samples);
  static std::shared_ptr<const AudioClip> Load(const std::string& path);
  static std::shared_ptr<const AudioClip> FromWavBytes(const std::vector<uint8_t>& bytes, const std::string& name);
  // The most an Ogg file may decode to, as samples (five minutes of 48 kHz
  // stereo, 230 MB): a few kilobytes of Vorbis can describe hours of silence,
  // which would take gigabytes as samples.
  static constexpr int64_t MAX_SAMPLES = int64_t(48000) * 2 * 300;
  static std::shared_ptr<const AudioClip> FromOggBytes(const std::vector<uint8_t>& bytes, const std::string& name,
                                                       int64_t maxSamples = MAX_SAMPLES);

  const std::string& Name() const { return m_Name; }
  int32_t Channels() const { return m_Channels; }
  int32_t SampleRate() const { return m_SampleRate; }
  int64_t FrameCount() const { return static_cast<int64_t>(m_Samples.size()) / m_Channels; }
  float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(m_SampleRate); }
  const std::vector<float>& Samples() const { return m_Samples; }

 private:
  std::string m_Name;
  int32_t m_Channels;
  int32_t m_SampleRate;
  std::vector<float> m_Samples;
};

}  // namespace engine

#pragma once
// A sound loaded from a WAV file (RIFF, PCM 8/16/24/32-bit or 32-bit float, any
// channel count and rate), kept as interleaved float samples in [-1, 1].
// Immutable; shared by sources and the mixer through shared_ptr<const>, so a
// sound still playing outlives the code that asked for it.
// Errors (missing file, not RIFF/WAVE, unsupported format, truncated data)
// throw std::runtime_error naming the file.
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

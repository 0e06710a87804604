/*
 * Turns the bytes of a WAV or Ogg Vorbis sound into interleaved float samples held by a shared
 * clip. Load reads the file and picks one of two decoders, which can also be called directly on
 * bytes in memory. Both check the input as they go and throw on bad data, so a caller gets a clip
 * or an exception, not a null. Both finish in the constructor, which makes the last check of
 * channels and rate.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>

// The decoder's declarations only: its code is in the stb library (Debian's
// libstb; the browser build compiles it, cmake/Web.cmake).
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/core/FileText.h"

namespace engine {

AudioClip::AudioClip(std::string name, int32_t channels, int32_t sampleRate, std::vector<float> samples)
    : m_Name(std::move(name)), m_Channels(channels), m_SampleRate(sampleRate), m_Samples(std::move(samples)) {
  // Must come before the resize, where a channel count of 0 would be a division by zero.
  if (m_Channels < 1 || m_SampleRate < 1) throw std::runtime_error("Audio clip \"" + m_Name + "\": bad format");
  // Drops an incomplete last frame, so 7 stereo samples become 6 and FrameCount divides evenly.
  m_Samples.resize(m_Samples.size() - m_Samples.size() % static_cast<size_t>(m_Channels));
}

namespace {
// The top byte is widened to unsigned first, because 128 or more shifted by 24 does not fit a
// signed int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromWavBytes(const std::vector<uint8_t>& b, const std::string& name) {
  auto fail = [&](const std::string& why) { return std::runtime_error("WAV \"" + name + "\": " + why); };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    throw fail("not a RIFF/WAVE file");
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  // A chunk is a four-byte id, a four-byte size and a body. Decoding waits until the walk is over,
  // so fmt and data may come in either order.
  for (size_t pos = 12; pos + 8 <= b.size();) {
    uint32_t size = U32(&b[pos + 4]);
    const uint8_t* body = &b[pos + 8];
    size_t avail = b.size() - pos - 8;
    if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) throw fail("short fmt chunk");
      format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      bits = U16(body + 14);
      // A fmt chunk too short for the sub-format keeps 0xFFFE and is refused below as unsupported.
      if (format == 0xFFFE && size >= 40 && avail >= 40) format = U16(body + 24);  // extensible: sub-format
    } else if (std::memcmp(&b[pos], "data", 4) == 0) {
      data = body;
      if (size > avail) throw fail("data chunk is truncated");
      dataSize = size;
    }
    // Chunk bodies are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    pos += 8 + size + (size & 1);
  }
  if (!channels || !rate) throw fail("no fmt chunk");
  if (!data) throw fail("no data chunk");
  bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool flt = format == 3 && bits == 32;
  if (!pcm && !flt)
    throw fail("unsupported format " + std::to_string(format) + " with " + std::to_string(bits) + " bits");
  size_t bytesPer = bits / 8;
  // Rounds down, so leftover bytes are ignored: 7 bytes of 16-bit data give 3 samples.
  std::vector<float> s(dataSize / bytesPer);
  for (size_t i = 0; i < s.size(); ++i) {
    const uint8_t* p = data + i * bytesPer;
    if (flt) {
      uint32_t u = U32(p);
      std::memcpy(&s[i], &u, 4);
    } else if (bits == 8) {
      // 8-bit WAV is unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
      s[i] = (static_cast<float>(p[0]) - 128.f) / 128.f;
    } else if (bits == 16) {
      s[i] = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.f;
    } else if (bits == 24) {
      // Builds the value in the top 24 bits, then shifts back to carry the sign down: bytes 00 00
      // 80 become -8388608, which scales to -1.
      int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
      s[i] = static_cast<float>(v) / 8388608.f;
    } else {
      s[i] = static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.f;
    }
  }
  // A rate beyond int32_t turns negative here and is refused by the constructor.
  return std::make_shared<const AudioClip>(name, channels, static_cast<int32_t>(rate), std::move(s));
}

std::shared_ptr<const AudioClip> AudioClip::FromOggBytes(const std::vector<uint8_t>& b, const std::string& name,
                                                         int64_t maxSamples) {
  auto fail = [&](const std::string& why) { return std::runtime_error("Ogg Vorbis \"" + name + "\": " + why); };
  if (b.size() < 4 || std::memcmp(b.data(), "OggS", 4) != 0) throw fail("not an Ogg file");
  if (b.size() > size_t(INT_MAX)) throw fail("too large");
  int error = 0;
  // The unique_ptr closes the decoder on each way out, the throws below included.
  std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> v(stb_vorbis_open_memory(b.data(), int(b.size()), &error, nullptr),
                                                       stb_vorbis_close);
  if (!v) throw fail("not a Vorbis stream the decoder can read (error " + std::to_string(error) + ")");
  const stb_vorbis_info info = stb_vorbis_get_info(v.get());
  if (info.channels < 1 || info.sample_rate < 1) throw fail("bad format");
  const int channels = info.channels;
  std::vector<float> samples;
  std::vector<float> chunk(size_t(4096) * size_t(channels));
  for (;;) {
    // Takes the buffer size in floats but returns frames, hence the multiplications by channels
    // below; 0 means the end.
    const int got = stb_vorbis_get_samples_float_interleaved(v.get(), channels, chunk.data(), int(chunk.size()));
    if (got <= 0) break;
    // Checked before the append, so samples itself does not grow past the limit.
    if (int64_t(samples.size()) + int64_t(got) * channels > maxSamples)
      throw fail("decodes to more than " + std::to_string(maxSamples) + " samples");
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + ptrdiff_t(got) * channels);
  }
  if (samples.empty()) throw fail("no sound in it (truncated or damaged)");
  for (float& s : samples) s = std::clamp(s, -1.f, 1.f);  // a lossy decode may overshoot full scale a little
  return std::make_shared<const AudioClip>(name, channels, int32_t(info.sample_rate), std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
  const FileText::Result file = FileText::Read(path);
  if (!file.Text) throw std::runtime_error("Cannot read sound: " + file.Error);
  const std::vector<uint8_t> bytes(file.Text->begin(), file.Text->end());
  // Other content, even under four bytes, goes to the WAV decoder, whose error then reports it.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return FromOggBytes(bytes, path);
  return FromWavBytes(bytes, path);
}

}  // namespace engine

// qr-sndgen DESCRIPTION OUTDIR
// Synthesises the game's sound effects from a text description and writes each
// as OUTDIR/<Name>.wav (16-bit mono PCM). The description (JSON):
//   {"SampleRate": 44100,
//    "Sounds": [{"Name": "correct", "Volume": 0.8,
//                "Notes": [{"Start": 0.0, "Length": 0.2, "Freq": 880, "FreqEnd": 880,
//                           "Wave": "sine", "Volume": 0.5, "Attack": 0.005, "Decay": 0.1}]}]}
// A note is one tone: its frequency glides linearly from Freq to FreqEnd (Hz);
// its envelope rises linearly over Attack seconds and then falls away
// exponentially with the time constant Decay (seconds) until Length ends it.
// Waves: sine, triangle, square, saw, noise (a fixed-seed noise, so builds are
// repeatable). The notes of a sound are added up; a sound whose peak would clip
// is scaled to a peak of Volume. Exits non-zero on any bad entry, so a broken
// description fails the build instead of shipping a missing sound.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

constexpr double TWO_PI = 6.283185307179586;

struct Note {
  double Start = 0, Length = 0.1, Freq = 440, FreqEnd = 440, Volume = 0.5, Attack = 0.005, Decay = 0.1;
  std::string Wave = "sine";
};

double Wave(const std::string& kind, double phase, uint32_t& noise) {
  const double p = phase - std::floor(phase);  // cycles, 0..1
  if (kind == "sine") return std::sin(TWO_PI * p);
  if (kind == "triangle") return 1.0 - 4.0 * std::abs(p - 0.5);
  if (kind == "square") return p < 0.5 ? 1.0 : -1.0;
  if (kind == "saw") return 2.0 * p - 1.0;
  if (kind == "noise") {
    noise = noise * 1664525u + 1013904223u;
    return double(noise >> 8) / double(1u << 23) - 1.0;
  }
  throw std::runtime_error("unknown wave \"" + kind + "\"");
}

Note ReadNote(const nlohmann::json& j) {
  Note n;
  n.Start = j.value("Start", 0.0);
  n.Length = j.at("Length").get<double>();
  n.Freq = j.value("Freq", 440.0);
  n.FreqEnd = j.value("FreqEnd", n.Freq);
  n.Volume = j.value("Volume", 0.5);
  n.Attack = j.value("Attack", 0.005);
  n.Decay = j.value("Decay", 0.1);
  n.Wave = j.value("Wave", std::string("sine"));
  if (n.Start < 0 || n.Length <= 0 || n.Length > 10 || n.Freq <= 0 || n.FreqEnd <= 0 || n.Attack < 0 || n.Decay <= 0 ||
      n.Volume < 0 || n.Volume > 1)
    throw std::runtime_error("note values out of range");
  uint32_t probe = 1;
  Wave(n.Wave, 0.0, probe);
  return n;
}

std::vector<float> Render(const std::vector<Note>& notes, int rate, double volume) {
  double end = 0;
  for (const Note& n : notes) end = std::max(end, n.Start + n.Length);
  std::vector<double> mix(size_t(std::ceil(end * rate)) + 1, 0.0);
  uint32_t noise = 0x2545F491u;
  for (const Note& n : notes) {
    const size_t first = size_t(n.Start * rate);
    const size_t count = size_t(n.Length * rate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
      const double t = double(i) / rate;
      const double freq = n.Freq + (n.FreqEnd - n.Freq) * (t / n.Length);
      phase += freq / rate;
      double env = n.Attack > 0 && t < n.Attack ? t / n.Attack : std::exp(-(t - n.Attack) / n.Decay);
      // A short fade at the very end, so a note cut by its length does not click.
      const double tail = (n.Length - t) * rate;
      if (tail < 64) env *= tail / 64;
      mix[first + i] += n.Volume * env * Wave(n.Wave, phase, noise);
    }
  }
  double peak = 0;
  for (double s : mix) peak = std::max(peak, std::abs(s));
  const double scale = peak > volume ? volume / peak : 1.0;
  std::vector<float> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) out[i] = float(mix[i] * scale);
  return out;
}

void Put(std::ofstream& f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const uint32_t data = uint32_t(samples.size() * 2);
  f.write("RIFF", 4);
  Put(f, 36 + data, 4);
  f.write("WAVEfmt ", 8);
  Put(f, 16, 4);
  Put(f, 1, 2);  // PCM
  Put(f, 1, 2);  // mono
  Put(f, uint32_t(rate), 4);
  Put(f, uint32_t(rate * 2), 4);
  Put(f, 2, 2);
  Put(f, 16, 2);
  f.write("data", 4);
  Put(f, data, 4);
  for (float s : samples) Put(f, uint32_t(uint16_t(int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)))), 2);
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: qr-sndgen DESCRIPTION OUTDIR\n";
    return 2;
  }
  nlohmann::json desc;
  try {
    std::ifstream in(argv[1]);
    if (!in) throw std::runtime_error("cannot open");
    desc = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    std::cerr << "qr-sndgen: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  const int rate = desc.value("SampleRate", 44100);
  if (rate < 8000 || rate > 96000) {
    std::cerr << "qr-sndgen: sample rate " << rate << " out of range\n";
    return 1;
  }
  const std::filesystem::path outDir = argv[2];
  std::filesystem::create_directories(outDir);
  int failures = 0;
  for (const auto& sound : desc.value("Sounds", nlohmann::json::array())) {
    try {
      const std::string name = sound.at("Name").get<std::string>();
      if (name.empty() || name.find_first_of("/\\.") != std::string::npos) throw std::runtime_error("bad sound name");
      std::vector<Note> notes;
      for (const auto& n : sound.at("Notes")) notes.push_back(ReadNote(n));
      if (notes.empty()) throw std::runtime_error("no notes");
      const double volume = sound.value("Volume", 0.8);
      if (!(volume > 0 && volume <= 1)) throw std::runtime_error("volume out of range");
      if (!WriteWav(outDir / (name + ".wav"), Render(notes, rate, volume), rate))
        throw std::runtime_error("cannot write " + (outDir / (name + ".wav")).string());
    } catch (const std::exception& e) {
      std::cerr << "qr-sndgen: sound " << sound.dump() << ": " << e.what() << "\n";
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

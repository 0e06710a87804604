#include "engine/particles/ParticleEffectJson.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& key, const std::string& what) {
  throw std::runtime_error(where + "." + key + ": " + what);
}

float Number(const nlohmann::json& v, const std::string& where, const std::string& key) {
  if (!v.is_number()) Fail(where, key, "expected a number");
  return v.get<float>();
}

int32_t Count(const nlohmann::json& v, const std::string& where, const std::string& key) {
  if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1000000)
    Fail(where, key, "expected a whole number from 0 to 1000000");
  return v.get<int32_t>();
}

glm::vec4 Color(const nlohmann::json& v, const std::string& where, const std::string& key) {
  if (!v.is_array() || v.size() != 4) Fail(where, key, "expected [r, g, b, a]");
  return {Number(v[0], where, key), Number(v[1], where, key), Number(v[2], where, key), Number(v[3], where, key)};
}

}  // namespace

ParticleEffectTemplate ReadParticleEffect(const nlohmann::json& json, const std::string& where) {
  if (!json.is_object()) throw std::runtime_error(where + ": expected an object");
  ParticleEffectTemplate t;
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& k = it.key();
    const nlohmann::json& v = it.value();
    if (k == "Duration")
      t.Duration = Number(v, where, k);
    else if (k == "Loop" || k == "PlayOnCreate") {
      if (!v.is_boolean()) Fail(where, k, "expected true or false");
      (k == "Loop" ? t.Loop : t.PlayOnCreate) = v.get<bool>();
    } else if (k == "MaxParticles")
      t.MaxParticles = Count(v, where, k);
    else if (k == "EmissionRate")
      t.EmissionRate = Number(v, where, k);
    else if (k == "Bursts") {
      if (!v.is_array()) Fail(where, k, "expected [[time, count], ...]");
      for (const nlohmann::json& b : v) {
        if (!b.is_array() || b.size() != 2) Fail(where, k, "expected [[time, count], ...]");
        t.Bursts.push_back({Number(b[0], where, k), Count(b[1], where, k)});
      }
    } else if (k == "StartLifetimeMin")
      t.StartLifetimeMin = Number(v, where, k);
    else if (k == "StartLifetimeMax")
      t.StartLifetimeMax = Number(v, where, k);
    else if (k == "StartSpeedMin")
      t.StartSpeedMin = Number(v, where, k);
    else if (k == "StartSpeedMax")
      t.StartSpeedMax = Number(v, where, k);
    else if (k == "SpreadAngle")
      t.SpreadAngle = Number(v, where, k);
    else if (k == "StartSize")
      t.StartSize = Number(v, where, k);
    else if (k == "EndSize")
      t.EndSize = Number(v, where, k);
    else if (k == "StartColor")
      t.StartColor = Color(v, where, k);
    else if (k == "EndColor")
      t.EndColor = Color(v, where, k);
    else if (k == "GravityScale")
      t.GravityScale = Number(v, where, k);
    else if (k == "Drag")
      t.Drag = Number(v, where, k);
    else if (k == "WhenDone") {
      const std::string a = v.is_string() ? v.get<std::string>() : "";
      if (a == "None")
        t.WhenDone = ParticleWhenDone::None;
      else if (a == "Destroy")
        t.WhenDone = ParticleWhenDone::Destroy;
      else if (a == "Disable")
        t.WhenDone = ParticleWhenDone::Disable;
      else
        Fail(where, k, "expected \"None\", \"Destroy\" or \"Disable\"");
    } else {
      Fail(where, k, "unknown key");
    }
  }
  return t;
}

}  // namespace engine

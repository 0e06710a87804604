/*
 * Builds a template by walking the keys present in the node, so defaults survive for the others.
 * Plain numbers go through a table that pairs each key with a member pointer and its bounds;
 * flags, counts, bursts, colours and the done action have their own branches. A key that matches
 * neither is reported through Fail.
 */
#include "engine/particles/ParticleEffectJson.h"

#include <string>

namespace engine {
namespace {

// Also bounds EmissionRate in the table below, where the braces accept an int for a float only
// because it is a constant that float holds exactly.
constexpr int32_t MAX_COUNT = 100000;
// Together with MAX_COUNT this limits rate times time to 360,000,000, which fits the int32_t that
// ParticleEffect::Simulate casts it to.
constexpr float MAX_TIME = 3600.f;
constexpr float MAX_MAGNITUDE = 10000.f;

// [r, g, b, a] from 0 to 1, or an HTML colour ("#8E0000", "#8E000000").
glm::vec4 Colour(const ContentNode& json, const std::string& key) {
  return json.Member(key).IsText() ? json.Color(key) : json.Vec4(key, 0.f, 1.f);
}

}  // namespace

ParticleEffectTemplate ReadParticleEffect(const ContentNode& look) {
  ParticleEffectTemplate t;
  const ContentNode json = look.AsObject();
  if (json.IsEmpty()) return t;
  // The member pointer lets one loop fill any float field, so a new float setting needs only a row
  // in NUMBERS.
  struct NumberKey {
    const char* Key;
    float ParticleEffectTemplate::*Field;
    float Min, Max;
  };
  static const NumberKey NUMBERS[] = {
      {"Duration", &ParticleEffectTemplate::Duration, 0.f, MAX_TIME},
      {"EmissionRate", &ParticleEffectTemplate::EmissionRate, 0.f, MAX_COUNT},
      {"StartLifetimeMin", &ParticleEffectTemplate::StartLifetimeMin, 0.f, MAX_TIME},
      {"StartLifetimeMax", &ParticleEffectTemplate::StartLifetimeMax, 0.f, MAX_TIME},
      {"StartSpeedMin", &ParticleEffectTemplate::StartSpeedMin, -MAX_MAGNITUDE, MAX_MAGNITUDE},
      {"StartSpeedMax", &ParticleEffectTemplate::StartSpeedMax, -MAX_MAGNITUDE, MAX_MAGNITUDE},
      {"SpreadAngle", &ParticleEffectTemplate::SpreadAngle, 0.f, 360.f},
      {"StartSize", &ParticleEffectTemplate::StartSize, 0.f, MAX_MAGNITUDE},
      {"EndSize", &ParticleEffectTemplate::EndSize, 0.f, MAX_MAGNITUDE},
      {"GravityScale", &ParticleEffectTemplate::GravityScale, -MAX_MAGNITUDE, MAX_MAGNITUDE},
      {"Drag", &ParticleEffectTemplate::Drag, 0.f, MAX_MAGNITUDE},
  };
  for (const std::string& k : json.Keys()) {
    bool known = false;
    for (const NumberKey& n : NUMBERS)
      if (k == n.Key) {
        t.*n.Field = json.Number(k, n.Min, n.Max);
        known = true;
      }
    // Without this skip a key from the table would fall through to the unknown-key failure.
    if (known) continue;
    if (k == "Loop")
      t.Loop = json.Flag(k);
    else if (k == "PlayOnCreate")
      t.PlayOnCreate = json.Flag(k);
    else if (k == "MaxParticles")
      t.MaxParticles = json.Count(k, MAX_COUNT);
    else if (k == "Bursts") {
      for (const ContentNode& b : json.List(k, 64)) {
        // An entry [0.5, 20] becomes Time 0.5 and Count 20. The size check guards both indexed
        // reads, and the authored order is kept because ParticleEffect::Play sorts.
        const std::vector<ContentNode> pair = b.AsList(2, 2);
        if (pair.size() == 2) t.Bursts.push_back({pair[0].AsNumber(0.f, MAX_TIME), pair[1].AsInteger(0, MAX_COUNT)});
      }
    } else if (k == "StartColor")
      t.StartColor = Colour(json, k);
    else if (k == "EndColor")
      t.EndColor = Colour(json, k);
    else if (k == "WhenDone") {
      // A word that matches none of the three leaves WhenDone unchanged and is reported.
      const std::string a = json.Member(k).IsText() ? json.Text(k) : "";
      if (a == "None")
        t.WhenDone = ParticleWhenDone::None;
      else if (a == "Destroy")
        t.WhenDone = ParticleWhenDone::Destroy;
      else if (a == "Disable")
        t.WhenDone = ParticleWhenDone::Disable;
      else
        json.Fail(k, "expected \"None\", \"Destroy\" or \"Disable\"");
    } else {
      json.Fail(k, "unknown key");
    }
  }
  return t;
}

}  // namespace engine

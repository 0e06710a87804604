#include "game/player/PlayerRig.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace game {
namespace {

struct Reader {
  const nlohmann::json& json;
  std::vector<std::string>* problems;  // null: throw on the first

  void Fail(const std::string& key, const std::string& what) const {
    std::string message = std::string("Tuning table \"") + PlayerRig::TABLE + "\": " + what + " \"" + key + "\"";
    if (!problems) throw std::runtime_error(message);
    problems->push_back(std::move(message));
  }
  const nlohmann::json* At(const nlohmann::json& obj, const std::string& key, const std::string& path) const {
    if (!obj.is_object() || !obj.contains(key)) {
      Fail(path, "missing key");
      return nullptr;
    }
    return &obj[key];
  }
  // A finite number, above min (or at least min when inclusive).
  void Number(const nlohmann::json& obj, const std::string& key, float& out, float min, bool inclusive,
              const std::string& prefix = "") const {
    const std::string path = prefix + key;
    const nlohmann::json* v = At(obj, key, path);
    if (!v) return;
    if (!v->is_number() || !std::isfinite(v->get<float>())) return Fail(path, "expected a number for key");
    const float f = v->get<float>();
    if (inclusive ? f < min : f <= min) return Fail(path, "value out of range for key");
    out = f;
  }
  void Vec3(const nlohmann::json& obj, const std::string& key, glm::vec3& out, const std::string& prefix = "") const {
    const std::string path = prefix + key;
    const nlohmann::json* v = At(obj, key, path);
    if (!v) return;
    if (!v->is_array() || v->size() != 3) return Fail(path, "expected [x, y, z] for key");
    for (int i = 0; i < 3; ++i) {
      if (!(*v)[size_t(i)].is_number() || !std::isfinite((*v)[size_t(i)].get<float>()))
        return Fail(path, "expected [x, y, z] for key");
      out[i] = (*v)[size_t(i)].get<float>();
    }
  }
  void Camera(const std::string& key, PlayerRig::CameraRig& out) const {
    const nlohmann::json* c = At(json, key, key);
    if (!c) return;
    Vec3(*c, "m_Offset", out.Offset, key + ".");
    Vec3(*c, "m_Rotation", out.Rotation, key + ".");
    Number(*c, "m_FieldOfView", out.FieldOfView, 1.f, true, key + ".");
    if (c->contains("m_LeastWidthFieldOfView")) {
      Number(*c, "m_LeastWidthFieldOfView", out.LeastWidthFieldOfView, 0.f, true, key + ".");
      if (out.LeastWidthFieldOfView >= 170.f) Fail(key + ".m_LeastWidthFieldOfView", "value out of range for key");
    }
    if (c->contains("m_SideFollow")) {
      Number(*c, "m_SideFollow", out.SideFollow, 0.f, true, key + ".");
      if (out.SideFollow > 1.f) Fail(key + ".m_SideFollow", "value out of range for key");
    }
    if (c->contains("m_SideFollowTime")) Number(*c, "m_SideFollowTime", out.SideFollowTime, 0.f, true, key + ".");
    if (c->contains("m_HitShake")) {
      // [amplitude, seconds, frequency]: a small shake, briefly.
      const nlohmann::json& v = (*c)["m_HitShake"];
      const bool fits = v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number() &&
                        v[0].get<float>() >= 0.f && v[0].get<float>() <= 1.f && v[1].get<float>() >= 0.f &&
                        v[1].get<float>() <= 2.f && v[2].get<float>() > 0.f && v[2].get<float>() <= 60.f;
      if (!fits) return Fail(key + ".m_HitShake", "expected [amplitude 0-1, seconds 0-2, frequency 0-60 Hz] for key");
      out.HitShakeAmplitude = v[0].get<float>();
      out.HitShakeTime = v[1].get<float>();
      out.HitShakeFrequency = v[2].get<float>();
    }
  }
};

void Read(const nlohmann::json& j, PlayerRig& rig, std::vector<std::string>* problems) {
  const Reader r{j, problems};
  if (!j.is_object()) return r.Fail("-", "expected an object, not");
  const float inf = -INFINITY;
  r.Vec3(j, "m_StartPosition", rig.StartPosition);
  r.Number(j, "m_BodyMass", rig.BodyMass, 0.f, false);
  r.Number(j, "m_BodyDrag", rig.BodyDrag, 0.f, true);
  r.Vec3(j, "m_ColliderSize", rig.ColliderSize);
  if (rig.ColliderSize.x <= 0.f || rig.ColliderSize.y <= 0.f || rig.ColliderSize.z <= 0.f)
    r.Fail("m_ColliderSize", "sizes must be positive in key");
  r.Vec3(j, "m_ColliderCenter", rig.ColliderCenter);
  r.Vec3(j, "m_GoalCameraPointOffset", rig.GoalCameraPointOffset);
  r.Number(j, "m_GoalDanceRotateSpeed", rig.GoalDanceRotateSpeed, 0.f, false);
  r.Number(j, "m_KeySteerDelta", rig.KeySteerDelta, 0.f, true);
  if (j.contains("m_KnockBackBrake")) {
    r.Number(j, "m_KnockBackBrake", rig.KnockBackBrake, 0.f, true);
    if (rig.KnockBackBrake > 100.f) r.Fail("m_KnockBackBrake", "value out of range (0 to 100) for key");
  }
  if (j.contains("m_StandUpRunTime")) {
    r.Number(j, "m_StandUpRunTime", rig.StandUpRunTime, 0.f, true);
    if (rig.StandUpRunTime > 5.f) r.Fail("m_StandUpRunTime", "value out of range (0 to 5 seconds) for key");
  }
  r.Number(j, "m_ShadowRadius", rig.ShadowRadius, 0.f, true);
  r.Camera("m_FollowCamera", rig.FollowCamera);
  r.Camera("m_BirdViewCamera", rig.BirdViewCamera);
  r.Number(j, "m_GoalCameraMoveTime", rig.GoalCameraMoveTime, 0.f, false);
  r.Number(j, "m_DiamondFloatFrequency", rig.DiamondFloatFrequency, inf, true);
  r.Number(j, "m_DiamondFloatAmplitude", rig.DiamondFloatAmplitude, inf, true);
  r.Vec3(j, "m_DiamondRotationSpeed", rig.DiamondRotationSpeed);
  r.Vec3(j, "m_DiamondPositionOffset", rig.DiamondPositionOffset);
  r.Number(j, "m_DiamondTriggerSize", rig.DiamondTriggerSize, 0.f, false);
}

}  // namespace

PlayerRig PlayerRig::Parse(const nlohmann::json& json) {
  PlayerRig rig;
  Read(json, rig, nullptr);
  return rig;
}

std::vector<std::string> PlayerRig::Check(const nlohmann::json& json) {
  std::vector<std::string> problems;
  PlayerRig rig;
  Read(json, rig, &problems);
  return problems;
}

}  // namespace game

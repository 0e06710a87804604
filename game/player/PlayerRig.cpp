/*
 * Fills a PlayerRig from a content node, giving each number its permitted range as it is read.
 * Parse handles the top level and passes the two camera objects to Camera, so both cameras obey
 * the same bounds. Keys read without a Has test are expected to be present; the others keep the
 * struct's defaults when absent.
 */
#include "game/player/PlayerRig.h"

#include "game/data/ContentLimits.h"

namespace game {
namespace {

using limits::MAX_DISTANCE;
using limits::MAX_SPEED;

PlayerRig::CameraRig Camera(const engine::ContentNode& json, const std::string& key) {
  PlayerRig::CameraRig rig;
  const engine::ContentNode c = json.Object(key);
  // An empty node returns the defaults before the expected keys are asked for.
  if (c.IsEmpty()) return rig;
  rig.Offset = c.Vec3("m_Offset", -MAX_DISTANCE, MAX_DISTANCE);
  rig.Rotation = c.Vec3("m_Rotation", -360.f, 360.f);
  // A perspective view needs an angle strictly between 0 and 180 degrees, since the tangent of
  // half the angle grows without bound towards 180.
  rig.FieldOfView = c.Number("m_FieldOfView", 1.f, 179.f);
  // Optional keys: their defaults when absent.
  if (c.Has("m_LeastWidthFieldOfView")) rig.LeastWidthFieldOfView = c.Number("m_LeastWidthFieldOfView", 0.f, 169.f);
  // A share of the sideways offset: at 0.5 a runner 2 units aside moves the camera by 1.
  if (c.Has("m_SideFollow")) rig.SideFollow = c.Number("m_SideFollow", 0.f, 1.f);
  if (c.Has("m_SideFollowTime")) rig.SideFollowTime = c.Number("m_SideFollowTime", 0.f, 60.f);
  // A wrong wall's shake: small and brief.
  if (c.Has("m_HitShakeAmplitude")) rig.HitShakeAmplitude = c.Number("m_HitShakeAmplitude", 0.f, 1.f);
  if (c.Has("m_HitShakeTime")) rig.HitShakeTime = c.Number("m_HitShakeTime", 0.f, 2.f);
  if (c.Has("m_HitShakeFrequency")) rig.HitShakeFrequency = c.Positive("m_HitShakeFrequency", 60.f);
  return rig;
}

}  // namespace

PlayerRig PlayerRig::Parse(const engine::ContentNode& j) {
  PlayerRig rig;
  const engine::ContentNode json = j.AsObject();
  if (json.IsEmpty()) return rig;
  rig.StartPosition = json.Vec3("m_StartPosition", -MAX_DISTANCE, MAX_DISTANCE);
  // Mass goes through Positive, with just an upper limit, while drag has a range that includes 0.
  rig.BodyMass = json.Positive("m_BodyMass", 10000.f);
  rig.BodyDrag = json.Number("m_BodyDrag", 0.f, 1000.f);
  // The lower bound keeps each side of the box above zero.
  rig.ColliderSize = json.Vec3("m_ColliderSize", 0.01f, 100.f);
  rig.ColliderCenter = json.Vec3("m_ColliderCenter", -100.f, 100.f);
  rig.GoalCameraPointOffset = json.Vec3("m_GoalCameraPointOffset", -MAX_DISTANCE, MAX_DISTANCE);
  rig.GoalDanceRotateSpeed = json.Positive("m_GoalDanceRotateSpeed", MAX_SPEED);
  rig.KeySteerDelta = json.Number("m_KeySteerDelta", 0.f, MAX_SPEED);
  // An absent key means the same as 0 here, because 0 is the default.
  if (json.Has("m_KnockBackBrake")) rig.KnockBackBrake = json.Number("m_KnockBackBrake", 0.f, 100.f);
  if (json.Has("m_StandUpRunTime")) rig.StandUpRunTime = json.Number("m_StandUpRunTime", 0.f, 5.f);
  rig.ShadowRadius = json.Number("m_ShadowRadius", 0.f, 100.f);
  rig.FollowCamera = Camera(json, "m_FollowCamera");
  rig.BirdViewCamera = Camera(json, "m_BirdViewCamera");
  rig.GoalCameraMoveTime = json.Positive("m_GoalCameraMoveTime", 60.f);
  rig.CorrectEffectOffset = json.Vec3("m_CorrectEffectOffset", -100.f, 100.f);
  rig.ResultEffectOffset = json.Vec3("m_ResultEffectOffset", -100.f, 100.f);
  rig.DiamondFloatFrequency = json.Number("m_DiamondFloatFrequency", -100.f, 100.f);
  rig.DiamondFloatAmplitude = json.Number("m_DiamondFloatAmplitude", -100.f, 100.f);
  rig.DiamondRotationSpeed = json.Vec3("m_DiamondRotationSpeed", -MAX_SPEED, MAX_SPEED);
  rig.DiamondPositionOffset = json.Vec3("m_DiamondPositionOffset", -100.f, 100.f);
  rig.DiamondTriggerSize = json.Positive("m_DiamondTriggerSize", 100.f);
  return rig;
}

}  // namespace game

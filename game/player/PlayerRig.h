#pragma once
// The authored set-up of the runner's scene objects, read from the tuning file
// "Tuning/PlayerRig": where it starts, its rigid body and collider, the goal
// camera point, the steering keys' delta, the two follow cameras and the
// diamonds' float and spin. Read through the content reader: every number
// has its bounds, and a fault is a problem naming the file and the key.
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include "engine/resources/ContentReader.h"

namespace game {

struct PlayerRig {
  struct CameraRig {
    glm::vec3 Offset{0.f};     // from the runner's root
    glm::vec3 Rotation{0.f};   // Euler degrees
    float FieldOfView = 60.f;  // vertical, degrees
    // Optional keys. The least horizontal field of view (degrees, 0: none): a
    // narrower screen widens the vertical field until this much shows.
    float LeastWidthFieldOfView = 0.f;
    // The share of the runner's sideways offset the camera follows (1: all of
    // it, one to one), eased in over SideFollowTime seconds (0: at once).
    float SideFollow = 1.f;
    float SideFollowTime = 0.f;
    // A wrong wall's shake: amplitude (units, 0: none), seconds, frequency (Hz).
    float HitShakeAmplitude = 0.f;
    float HitShakeTime = 0.f;
    float HitShakeFrequency = 12.f;
  };

  glm::vec3 StartPosition{0.f};
  float BodyMass = 1.f;
  float BodyDrag = 0.f;
  glm::vec3 ColliderSize{0.7f, 1.7f, 0.5f};
  glm::vec3 ColliderCenter{0.f, 0.85f, 0.f};
  glm::vec3 GoalCameraPointOffset{0.f, 1.8f, -4.f};
  float GoalDanceRotateSpeed = 50.f;
  float KeySteerDelta = 24.f;
  // Optional: the knock-back's brake (0: the running gain) and the least
  // running time from standing up to the panels (0: none).
  float KnockBackBrake = 0.f;
  float StandUpRunTime = 0.f;
  float ShadowRadius = 0.5f;
  CameraRig FollowCamera;
  CameraRig BirdViewCamera;
  float GoalCameraMoveTime = 1.f;
  // Where each follow camera's effects play, in front of its lens: the
  // sparkles of a correct wall and the confetti at the goal view.
  glm::vec3 CorrectEffectOffset{0.f, -0.4f, 3.f};
  glm::vec3 ResultEffectOffset{0.f, 1.6f, 4.f};
  float DiamondFloatFrequency = 1.f;
  float DiamondFloatAmplitude = 1.f;
  glm::vec3 DiamondRotationSpeed{0.f, 90.f, 0.f};
  glm::vec3 DiamondPositionOffset{0.f};
  float DiamondTriggerSize = 0.8f;

  static constexpr const char* TABLE = "PlayerRig";
  static PlayerRig Parse(const engine::ContentNode& json);
};

}  // namespace game

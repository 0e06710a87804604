#pragma once
// How the character runs, steers and reacts: one shared asset ("PlayerData"),
// changed live by the debug menu. The defaults are a fresh asset's; the game's
// own values are authored in content/Tuning/PlayerData.json (TuningLoader).
#include "engine/core/Asset.h"

namespace game {

class PlayerData : public engine::Asset {
 public:
  static constexpr const char* ASSET_NAME = "PlayerData";

  float ForwardMoveSpeed() const { return m_ForwardMoveSpeed; }
  void SetForwardMoveSpeed(float v) { m_ForwardMoveSpeed = v; }
  bool IsCorrectAcceleration() const { return m_IsCorrectAcceleration; }
  void SetIsCorrectAcceleration(bool v) { m_IsCorrectAcceleration = v; }
  float CorrectAccelerationRate() const { return m_CorrectAccelerationRate; }
  void SetCorrectAccelerationRate(float v) { m_CorrectAccelerationRate = v; }
  float SideMoveSpeed() const { return m_SideMoveSpeed; }
  void SetSideMoveSpeed(float v) { m_SideMoveSpeed = v; }
  float Acceleration() const { return m_Acceleration; }
  void SetAcceleration(float v) { m_Acceleration = v; }
  float RotateSpeed() const { return m_RotateSpeed; }
  void SetRotateSpeed(float v) { m_RotateSpeed = v; }
  float IncorrectImpulsePower() const { return m_IncorrectImpulsePower; }
  void SetIncorrectImpulsePower(float v) { m_IncorrectImpulsePower = v; }

 private:
  float m_ForwardMoveSpeed = 15.f;
  bool m_IsCorrectAcceleration = true;
  float m_CorrectAccelerationRate = 0.2f;
  float m_SideMoveSpeed = 15.f;
  float m_Acceleration = 0.f;  // authored: with 0 the character never moves
  float m_RotateSpeed = 10.f;
  float m_IncorrectImpulsePower = 30.f;
};

}  // namespace game

#pragma once
// The animation controller component: plays the states of an AnimationStateTable
// on a skeleton (the avatar) and keeps the resulting pose for the renderer.
// It advances in the OnFrame phase by the frame's delta time × Speed() × the
// state's speed. One layer (layer 0) is played.
//
// Cross-fades: CrossFade(name, seconds) starts the target state from
// its beginning and blends it in linearly over that many seconds. During the
// fade CurrentState() still describes the state faded from and
// NextState() the target; when the fade ends the target becomes
// current. A new fade during a fade continues from the current target (the old
// source drops out). A state may fade into itself (it restarts).
// Normalised time is state time ÷ clip length: 1 is one full play, and it keeps
// growing past 1 for looping and one-shot states alike (a one-shot holds its
// last frame).
//
// Root motion: with RootMotion on, the root bone's horizontal travel in
// the clip moves this object's transform instead of the pose; off (the
// default), the pose keeps it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/animation/AnimationStateTable.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Component.h"

namespace engine {

struct StateSnapshot {
  std::string Name;  // empty when nothing plays
  float NormalizedTime = 0.f;
  float Length = 0.f;  // seconds of one play at speed 1
  bool Loop = false;
  bool HasName(const std::string& name) const { return !Name.empty() && Name == name; }
};

class Animator final : public Component {
 public:
  ENGINE_COMPONENT(Animator)

  uint32_t EnginePhases() const override { return kPhaseFrame; }
  void OnStart() override;
  void OnFrame() override;

  const std::shared_ptr<const AnimationStateTable>& Controller() const { return m_Controller; }
  void SetStateTable(std::shared_ptr<const AnimationStateTable> controller);
  // The skeleton description; may be exchanged at any time, the playing states
  // go on and the pose is rebuilt for the new bones (tracks match by name).
  const std::shared_ptr<const Skeleton>& Avatar() const { return m_Avatar; }
  void SetSkeleton(std::shared_ptr<const Skeleton> avatar);

  float Speed() const { return m_Speed; }
  void SetSpeed(float speed) { m_Speed = speed; }
  bool RootMotion() const { return m_RootMotion; }
  void SetRootMotion(bool on) { m_RootMotion = on; }

  // Starts a state at once (no fade). Unknown names log a warning and change nothing.
  void Play(const std::string& state);
  void CrossFade(const std::string& state, float seconds);
  StateSnapshot CurrentState() const;
  StateSnapshot NextState() const;
  bool IsCrossFading() const;
  // Weight of the fade's target, 0 to 1 (1 when no fade runs).
  float TransitionWeight() const;

  // Advances by dt seconds and rebuilds the pose (OnFrame calls it with the frame's delta).
  void Advance(float dt);

  // The pose of the last Advance: local bone transforms, model-space matrices
  // (skeleton space) and world matrices (this object's transform × model).
  const std::vector<BoneTransform>& LocalPose() const { return m_Pose; }
  const std::vector<glm::mat4>& BoneModelMatrices() const { return m_Model; }
  std::vector<glm::mat4> BoneWorldMatrices() const;
  // Model-space matrix × inverse bind matrix per bone: what weighted skinning needs.
  std::vector<glm::mat4> SkinningMatrices() const;

 private:
  struct Playing {
    int32_t State = -1;
    float Time = 0.f;  // state seconds, speed applied
  };
  StateSnapshot Info(const Playing& p) const;
  void Evaluate();
  void Sample(const Playing& p, std::vector<BoneTransform>& pose) const;

  std::shared_ptr<const AnimationStateTable> m_Controller;
  std::shared_ptr<const Skeleton> m_Avatar;
  float m_Speed = 1.f;
  bool m_RootMotion = false;
  Playing m_Current;
  Playing m_Next;
  float m_FadeDuration = 0.f;
  float m_FadeElapsed = 0.f;
  std::vector<BoneTransform> m_Pose;
  std::vector<BoneTransform> m_Scratch;
  std::vector<glm::mat4> m_Model;
};

}  // namespace engine

/*
 * Plays one state, or two during a fade, and turns them into a pose and model-space matrices.
 * Advance moves the state times, then the fade, then the object's transform under root motion, and
 * ends in Evaluate, which rebuilds the pose from the stored times alone. Changing the table,
 * skeleton or state also calls Evaluate, so the pose is current without waiting for a frame. A
 * state index is only valid for the table in m_Controller.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void Animator::OnStart() {
  // A state started before OnStart is kept; the default only fills the gap.
  if (m_Current.State < 0 && m_Controller && !m_Controller->DefaultState().empty()) Play(m_Controller->DefaultState());
}

void Animator::OnFrame() { Advance(Time::Delta()); }

void Animator::SetStateTable(std::shared_ptr<const AnimationStateTable> controller) {
  m_Controller = std::move(controller);
  // The old indices belong to the old table, so they must go before Evaluate uses them with the
  // new one.
  m_Current = m_Next = Playing{};
  m_FadeDuration = m_FadeElapsed = 0.f;
  Evaluate();
}

void Animator::SetSkeleton(std::shared_ptr<const Skeleton> avatar) {
  m_Avatar = std::move(avatar);
  Evaluate();
}

void Animator::Play(const std::string& state) {
  int32_t s = m_Controller ? m_Controller->FindState(state) : -1;
  if (s < 0) {
    Log::Warning("Animator.Play: state \"" + state + "\" not found");
    return;
  }
  m_Current = {s, 0.f};
  m_Next = Playing{};
  m_FadeDuration = m_FadeElapsed = 0.f;
  Evaluate();
}

void Animator::CrossFade(const std::string& state, float seconds) {
  int32_t s = m_Controller ? m_Controller->FindState(state) : -1;
  if (s < 0) {
    Log::Warning("Animator.CrossFade: state \"" + state + "\" not found");
    return;
  }
  // The negated test also catches NaN. It keeps m_FadeDuration above zero while m_Next is set,
  // which TransitionWeight relies on when dividing.
  if (m_Current.State < 0 || !(seconds > 0.f)) {
    Play(state);
    return;
  }
  if (m_Next.State >= 0) m_Current = m_Next;  // a fade during a fade goes on from its target
  m_Next = {s, 0.f};
  m_FadeDuration = seconds;
  m_FadeElapsed = 0.f;
  Evaluate();
}

StateSnapshot Animator::Info(const Playing& p) const {
  StateSnapshot info;
  if (!m_Controller || p.State < 0) return info;
  const AnimationState& s = m_Controller->States()[static_cast<size_t>(p.State)];
  info.Name = s.Name;
  info.Length = s.Clip->Length();
  info.Loop = s.Loop;
  // Not wrapped: 1.5 s into a 0.6 s clip gives 2.5.
  info.NormalizedTime = p.Time / info.Length;
  return info;
}

StateSnapshot Animator::CurrentState() const { return Info(m_Current); }
StateSnapshot Animator::NextState() const { return Info(m_Next); }
bool Animator::IsCrossFading() const { return m_Next.State >= 0; }
float Animator::TransitionWeight() const {
  if (m_Next.State < 0) return 1.f;
  return std::clamp(m_FadeElapsed / m_FadeDuration, 0.f, 1.f);
}

namespace {
// Clip time of a state time: wraps for looping states, holds the end otherwise.
float ClipTime(const AnimationState& s, float t) {
  float len = s.Clip->Length();
  if (!s.Loop) return std::clamp(t, 0.f, len);
  // fmod keeps the sign of t: with a length of 0.6, -0.1 stays -0.1 and becomes 0.5 below.
  float w = std::fmod(t, len);
  return w < 0.f ? w + len : w;
}
glm::vec3 RootAt(const AnimationState& s, const Skeleton& sk, float clipTime) {
  // Starting from the bind pose gives a clip without a root track a constant position, hence no
  // travel.
  std::vector<BoneTransform> one = sk.BindPose();
  s.Clip->Sample(clipTime, sk, one);
  return one.empty() ? glm::vec3(0.f) : one[0].Position;
}
// The root's travel between two state times, counting whole loops.
glm::vec3 RootTravel(const AnimationState& s, const Skeleton& sk, float t0, float t1) {
  if (!s.Loop) return RootAt(s, sk, ClipTime(s, t1)) - RootAt(s, sk, ClipTime(s, t0));
  float len = s.Clip->Length();
  float c0 = std::floor(t0 / len), c1 = std::floor(t1 / len);
  // Example: the root goes from 0 to 3 in 0.6 s. From 0.5 to 0.7 the wrapped positions are 2.5 and
  // 0.5, a difference of -2; one lap of 3 makes the true travel 1.
  glm::vec3 lap = RootAt(s, sk, len) - RootAt(s, sk, 0.f);
  return RootAt(s, sk, ClipTime(s, t1)) - RootAt(s, sk, ClipTime(s, t0)) + lap * (c1 - c0);
}
}  // namespace

void Animator::Advance(float dt) {
  if (!m_Controller || m_Current.State < 0) {
    Evaluate();
    return;
  }
  auto& states = m_Controller->States();
  glm::vec3 travel(0.f);
  // Read once before the fade moves on, so both states' shares of the travel add up to one.
  float w = TransitionWeight();
  auto step = [&](Playing& p, float weight) {
    if (p.State < 0) return;
    const AnimationState& s = states[static_cast<size_t>(p.State)];
    float t0 = p.Time;
    p.Time += dt * m_Speed * s.Speed;
    if (m_RootMotion && m_Avatar && m_Avatar->BoneCount() > 0) travel += RootTravel(s, *m_Avatar, t0, p.Time) * weight;
  };
  step(m_Current, m_Next.State >= 0 ? 1.f - w : 1.f);
  step(m_Next, w);
  if (m_Next.State >= 0) {
    m_FadeElapsed += dt * m_Speed;
    if (m_FadeElapsed >= m_FadeDuration) {
      // The target keeps the time it has reached, so it plays on without a jump.
      m_Current = m_Next;
      m_Next = Playing{};
      m_FadeDuration = m_FadeElapsed = 0.f;
    }
  }
  if (m_RootMotion) {
    // Height stays in the pose; Evaluate likewise pins only x and z.
    travel.y = 0.f;
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Rotation() * travel);
  }
  Evaluate();
}

void Animator::Sample(const Playing& p, std::vector<BoneTransform>& pose) const {
  pose = m_Avatar->BindPose();
  if (p.State < 0) return;
  const AnimationState& s = m_Controller->States()[static_cast<size_t>(p.State)];
  s.Clip->Sample(ClipTime(s, p.Time), *m_Avatar, pose);
}

void Animator::Evaluate() {
  if (!m_Avatar) {
    m_Pose.clear();
    m_Model.clear();
    return;
  }
  Sample(m_Current, m_Pose);
  if (m_Next.State >= 0) {
    Sample(m_Next, m_Scratch);
    float w = TransitionWeight();
    for (size_t i = 0; i < m_Pose.size(); ++i) {
      glm::quat b = m_Scratch[i].Rotation;
      // q and -q are the same rotation; matching signs makes slerp take the short way.
      if (glm::dot(m_Pose[i].Rotation, b) < 0.f) b = -b;
      m_Pose[i].Rotation = glm::normalize(glm::slerp(m_Pose[i].Rotation, b, w));
      m_Pose[i].Position += (m_Scratch[i].Position - m_Pose[i].Position) * w;
    }
  }
  if (m_RootMotion && !m_Pose.empty()) {
    // The object carries the travel; the root stays over it.
    const Bone& root = m_Avatar->GetBone(0);
    m_Pose[0].Position.x = root.BindPosition.x;
    m_Pose[0].Position.z = root.BindPosition.z;
  }
  m_Avatar->ModelMatrices(m_Pose, m_Model);
}

std::vector<glm::mat4> Animator::BoneWorldMatrices() const {
  std::vector<glm::mat4> out = m_Model;
  {
    glm::mat4 world = GetTransform().LocalToWorldMatrix();
    for (auto& m : out) m = world * m;
  }
  return out;
}

std::vector<glm::mat4> Animator::SkinningMatrices() const {
  std::vector<glm::mat4> out = m_Model;
  // Cancels the bind pose: a bone still in its bind pose yields the identity and leaves its
  // vertices in place.
  if (m_Avatar)
    for (size_t i = 0; i < out.size(); ++i) out[i] = out[i] * m_Avatar->InverseBindMatrices()[i];
  return out;
}

}  // namespace engine

#include "engine/core/Time.h"

namespace engine {
namespace {
Time::State g_State;
}
Time::State& Time::Mutable() { return g_State; }
float Time::Delta() { return g_State.inFixedStep ? g_State.fixedDeltaTime : g_State.deltaTime; }
float Time::RealDelta() { return g_State.unscaledDeltaTime; }
float Time::GameTime() { return g_State.inFixedStep ? g_State.fixedTime : g_State.time; }
float Time::RealTime() { return static_cast<float>(g_State.realtime); }
float Time::FixedStep() { return g_State.fixedDeltaTime; }
void Time::SetFixedStep(float s) {
  if (s > 0.f) g_State.fixedDeltaTime = s;
}
float Time::Scale() { return g_State.timeScale; }
void Time::SetScale(float s) { g_State.timeScale = s < 0.f ? 0.f : s; }
int32_t Time::TargetFps() { return g_State.targetFrameRate; }
void Time::SetTargetFps(int32_t fps) { g_State.targetFrameRate = fps; }
int64_t Time::FrameNumber() { return g_State.frameCount; }
bool Time::InFixedStep() { return g_State.inFixedStep; }
}  // namespace engine

#include "engine/core/Time.h"

namespace engine {
namespace {
Time::State g_State;
}
Time::State& Time::Mutable() { return g_State; }
float Time::DeltaTime() { return g_State.inFixedStep ? g_State.fixedDeltaTime : g_State.deltaTime; }
float Time::UnscaledDeltaTime() { return g_State.unscaledDeltaTime; }
float Time::TimeSinceStart() { return g_State.inFixedStep ? g_State.fixedTime : g_State.time; }
float Time::RealtimeSinceStartup() { return static_cast<float>(g_State.realtime); }
float Time::FixedDeltaTime() { return g_State.fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) {
  if (s > 0.f) g_State.fixedDeltaTime = s;
}
float Time::TimeScale() { return g_State.timeScale; }
void Time::SetTimeScale(float s) { g_State.timeScale = s < 0.f ? 0.f : s; }
int32_t Time::TargetFrameRate() { return g_State.targetFrameRate; }
void Time::SetTargetFrameRate(int32_t fps) { g_State.targetFrameRate = fps; }
int64_t Time::FrameCount() { return g_State.frameCount; }
bool Time::InFixedTimeStep() { return g_State.inFixedStep; }
}  // namespace engine

/*
 * Keeps one process-wide clock state behind static accessors. The main loop writes it through
 * Mutable, and Delta and GameTime switch to the fixed-step values while InFixedStep is set, so the
 * same game code works in both kinds of step.
 */
#include "engine/core/Time.h"

namespace engine {
namespace {
Time::State g_State;
}
Time::State& Time::Mutable() { return g_State; }
float Time::Delta() { return g_State.InFixedStep ? g_State.FixedStep : g_State.Delta; }
float Time::RealDelta() { return g_State.RealDelta; }
float Time::GameTime() { return static_cast<float>(g_State.InFixedStep ? g_State.FixedTime : g_State.Time); }
float Time::RealTime() { return static_cast<float>(g_State.RealTime); }
float Time::FixedStep() { return g_State.FixedStep; }
void Time::SetFixedStep(float s) {
  // Zero, negative and NaN steps are ignored and the earlier step stays.
  if (s > 0.f) g_State.FixedStep = s;
}
float Time::Scale() { return g_State.Scale; }
void Time::SetScale(float s) { g_State.Scale = s < 0.f ? 0.f : s; }
int32_t Time::TargetFps() { return g_State.TargetFps; }
void Time::SetTargetFps(int32_t fps) { g_State.TargetFps = fps; }
int64_t Time::FrameNumber() { return g_State.FrameNumber; }
bool Time::InFixedStep() { return g_State.InFixedStep; }
}  // namespace engine

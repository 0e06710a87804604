#pragma once
// Game time as the running frame sees it. The engine's main loop writes it;
// everything else only reads it (and sets the time scale and target frame rate).
#include <cstdint>

namespace engine {

class Time {
 public:
  // The frame's game-time step, or the fixed step length while a fixed step runs.
  static float Delta();
  // The frame's real-time step, unaffected by the time scale.
  static float RealDelta();
  // Game seconds since the start (the fixed-step clock while a fixed step runs).
  static float GameTime();
  // Real seconds since the start.
  static float RealTime();
  static float FixedStep();
  static void SetFixedStep(float seconds);
  static float Scale();
  static void SetScale(float scale);  // negative values are clamped to 0
  static int32_t TargetFps();
  static void SetTargetFps(int32_t fps);
  static int64_t FrameNumber();
  static bool InFixedStep();

  // Written by the main loop. The clocks add up in double precision (a float
  // sum drifts by seconds within hours of frames) and are handed out as float.
  struct State {
    float Delta = 0.f;
    float RealDelta = 0.f;
    double Time = 0.0;
    double FixedTime = 0.0;
    double RealTime = 0.0;
    float FixedStep = 0.02f;
    float Scale = 1.f;
    int32_t TargetFps = -1;
    int64_t FrameNumber = 0;
    bool InFixedStep = false;
  };
  static State& Mutable();
};

}  // namespace engine

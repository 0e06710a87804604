#pragma once
// A player bot: plays the game through the same input a finger gives. Each
// frame, before the game sees its input, it looks at the scene (where the
// runner is, which gate comes next and where its panels stand, which buttons
// are showing) and writes touches into the frame: a press on the start area,
// a drag whose per-frame movement steers the runner towards the chosen panel,
// a click on the reload button after the goal. It never calls the game's
// operations; it only reads positions and listens to the event channels to
// count what happened.
//
// Modes: "correct" (always the correct panel), "wrong-then-correct" (a wrong
// panel of each gate first, the correct one after standing up), "random" (a
// random untried panel of the gate each time), "idle" (never touches).
// The run ends (Engine::RequestStop) after the asked number of goals, or of
// stage loads in idle mode, or when a stage is not cleared within
// FRAMES_PER_STAGE frames (the bot gave up: something holds the runner).
// Deterministic: its own random source is seeded, and it reads nothing but the
// game's state.
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace engine {
class Engine;
}  // namespace engine

namespace app {

enum class AutoplayMode : int32_t { Correct, WrongThenCorrect, Random, Idle };

std::optional<AutoplayMode> ParseAutoplayMode(const std::string& text);

class Autoplay {
 public:
  Autoplay(AutoplayMode mode, int32_t stages, uint32_t seed);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Hooks the bot into the engine's input (call after the game's scenes and
  // shared assets are registered).
  void Install(engine::Engine& engine);
  // One line per stage played and a line of totals with the saved progress
  // ("saved=failed" when the last save did not land, "saved=skipped" when the
  // game could not save at all: another game owns the folder, or its save file
  // cannot be read).
  void PrintSummary(std::ostream& out) const;
  // Whether the run ended on a stage that was not cleared in time.
  bool GaveUp() const;
  // Whether the asked number of goals (idle: stage loads) was reached.
  bool Finished() const;

  // The most frames the bot gives a stage (about five minutes of play).
  static constexpr int64_t FRAMES_PER_STAGE = 9000;
  // Frames a run without a frame count gets per stage: the bot's give-up on a
  // stage comes first, with room for loading and the goal sequence.
  static constexpr int64_t FRAME_BUDGET_PER_STAGE = FRAMES_PER_STAGE + 1000;

 private:
  struct State;
  std::unique_ptr<State> m_State;
};

// The game played by the bot in process, started as a headless run starts it: a
// deterministic engine (the seed, fixed frames) with pointer input on a 540 x 960
// screen, the game's scenes, the bot installed, the game booted. Step plays one
// frame of 1/30 s on that screen. For benchmarks and tests of whole runs.
class AutoplayRun {
 public:
  AutoplayRun(AutoplayMode mode, int32_t stages, uint32_t seed = 1);
  ~AutoplayRun();
  AutoplayRun(const AutoplayRun&) = delete;
  AutoplayRun& operator=(const AutoplayRun&) = delete;

  engine::Engine& Engine() { return *m_Engine; }
  Autoplay& Bot() { return *m_Bot; }
  void Step();

 private:
  std::unique_ptr<engine::Engine> m_Engine;
  std::unique_ptr<Autoplay> m_Bot;
};

}  // namespace app

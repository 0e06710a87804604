#include "app/Autoplay.h"
#include "app/GameScenes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/FileText.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiTransform.h"
#include "game/data/GameProgressData.h"
#include "game/data/QuestionPack.h"
#include "game/data/SaveDataManager.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/player/Diamond.h"
#include "game/player/Player.h"
#include "game/stage/Quiz.h"
#include "game/stage/QuizGenerator.h"
#include "game/ui/ButtonController.h"
#include "game/ui/GameStartArea.h"
#include "game/ui/ReloadUI.h"
#include "game/walls/CorrectWall.h"
#include "game/walls/InCorrectWall.h"

namespace app {
namespace {

// How the bot's finger behaves: a human-like delay before pressing, how hard
// it drags towards the chosen panel (pixels per unit of sideways distance,
// minus a damping per unit/s of sideways speed), and the largest drag per
// frame it makes (the runner's side speed clamps it anyway).
constexpr int32_t PRESS_DELAY_FRAMES = 10;
constexpr float STEER_GAIN = 12.f;
constexpr float STEER_DAMPING = 0.6f;
constexpr float MAX_DRAG_PIXELS = 40.f;
// After the last goal, the run ends at the end of the goal sequence, or this
// many frames later at the latest.
constexpr int32_t STOP_FRAMES_AFTER_GOAL = 600;
// Closer than this to a gate the bot only looks at the panels; further away it
// goes for diamonds within reach ahead.
constexpr float GATE_FOCUS_DISTANCE = 12.f;
constexpr float DIAMOND_REACH = 10.f;
// How far towards the correct panel the bot leans when it runs into a wrong
// one on purpose (a fraction of the way between their centres).
constexpr float WRONG_PANEL_LEAN = 0.3f;

struct Finger {
  bool Down = false;
  glm::vec2 Position{0.f};
};

struct StageRecord {
  int32_t Stage = 0;
  int32_t Gates = 0;
  int32_t Correct = 0;
  int32_t Wrong = 0;
  int32_t Diamonds = 0;
  int64_t FirstFrame = 0;
  int64_t LastFrame = 0;
  bool Cleared = false;
};

// What the bot has decided about one gate.
struct GatePlan {
  std::vector<int32_t> Tried;  // panels (by slot) already run into
  int32_t Target = -1;         // the slot it is steering for
  bool WrongDone = false;
};

using GateKey = std::pair<uint32_t, uint32_t>;  // instance id, generation

}  // namespace

std::optional<AutoplayMode> ParseAutoplayMode(const std::string& text) {
  if (text == "correct") return AutoplayMode::Correct;
  if (text == "wrong-then-correct") return AutoplayMode::WrongThenCorrect;
  if (text == "random") return AutoplayMode::Random;
  if (text == "idle") return AutoplayMode::Idle;
  return std::nullopt;
}

struct Autoplay::State {
  AutoplayMode Mode;
  int32_t Stages;
  std::mt19937 Rng;
  engine::Engine* Eng = nullptr;
  game::GameProgressData* Progress = nullptr;

  Finger Touch;
  int64_t LoadedFrame = -1;    // frame of the latest OnLoadCompleted; -1 before
  bool StartPressed = false;   // the start area was pressed in this stage
  bool Playing = false;        // between the start and the goal
  bool KnockedBack = false;    // between a wrong panel and standing up
  bool GaveUp = false;         // a stage took more than FRAMES_PER_STAGE
  bool ReloadPending = false;  // the reload button showed: click it
  int32_t ReloadPhase = 0;     // 0 none, 1 pressed (release next frame)
  int32_t Goals = 0;
  int32_t Loads = 0;
  int64_t GoalFrame = -1;
  float LastX = 0.f;
  bool HaveLastX = false;
  std::map<GateKey, GatePlan> Plans;
  GateKey CurrentGate{0, 0};
  std::vector<StageRecord> Records;
  std::vector<engine::Ref<game::Quiz>> Gates;
  std::vector<engine::Ref<game::Diamond>> Diamonds;
  engine::Ref<game::Player> Runner;

  State(AutoplayMode mode, int32_t stages, uint32_t seed) : Mode(mode), Stages(stages), Rng(seed) {}

  StageRecord* Current() { return Records.empty() ? nullptr : &Records.back(); }

  // --- event listeners (counting only) ---
  void OnLoadCompleted() {
    ++Loads;
    LoadedFrame = engine::Time::FrameNumber();
    StartPressed = Playing = KnockedBack = ReloadPending = false;
    ReloadPhase = 0;
    HaveLastX = false;
    Plans.clear();
    StageRecord r;
    r.Stage = Progress ? Progress->StageNumber() : 0;
    r.FirstFrame = r.LastFrame = LoadedFrame;
    // The stage's gates and diamonds, looked up once: the bot follows them by
    // reference (a picked-up diamond reads as gone).
    Gates.clear();
    Diamonds.clear();
    if (Eng) {
      // One pass over the objects; the gates are what the quiz generator made.
      if (game::QuizGenerator* quiz = game::QuizGenerator::Instance())
        for (game::Quiz* q : quiz->Gates()) Gates.emplace_back(q);
      Eng->Scenes().ForEachObject([this](engine::SceneObject& go) {
        if (!go.HasTag("Diamond") || !go.IsOnInTree()) return;
        if (auto* d = go.Find<game::Diamond>()) Diamonds.emplace_back(d);
      });
    }
    r.Gates = int32_t(Gates.size());
    Records.push_back(r);
    if (Mode == AutoplayMode::Idle && Loads >= Stages) Eng->RequestStop();
  }
  void OnCorrect() {
    if (auto* r = Current()) ++r->Correct;
  }
  void OnWrong() {
    if (auto* r = Current()) ++r->Wrong;
    KnockedBack = true;
    auto it = Plans.find(CurrentGate);
    if (it != Plans.end()) {
      it->second.WrongDone = true;
      if (it->second.Target >= 0) it->second.Tried.push_back(it->second.Target);
      it->second.Target = -1;
    }
  }
  void OnStandUp() { KnockedBack = false; }
  void OnDiamond() {
    if (auto* r = Current()) ++r->Diamonds;
  }
  void OnGoal() {
    if (auto* r = Current()) {
      r->Cleared = true;
      r->LastFrame = engine::Time::FrameNumber();
    }
    Playing = false;
    ++Goals;
    GoalFrame = engine::Time::FrameNumber();
  }
  void OnGoalSequenceEnd() {
    if (Goals >= Stages && Mode != AutoplayMode::Idle) {
      Eng->RequestStop();
      return;
    }
    ReloadPending = true;
  }
  void OnStart() { Playing = true; }

  // --- the finger ---
  static glm::vec2 CenterOf(engine::SceneObject& obj) {
    auto* ui = obj.Find<engine::UiTransform>();
    if (!ui) return glm::vec2(0.f);
    const engine::Rect r = ui->ScreenRect();
    return glm::vec2(r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f);
  }

  // The first active button under obj, if any.
  static game::ButtonController* ButtonIn(engine::SceneObject& obj) {
    auto* b = obj.FindInTree<game::ButtonController>();
    return b && b->IsInEffect() ? b : nullptr;
  }

  void Press(engine::InputFrame& f, glm::vec2 at) {
    Touch.Down = true;
    Touch.Position = at;
    f.Touches.push_back({0, at, glm::vec2(0.f), engine::TouchState::Down});
  }
  void Release(engine::InputFrame& f) {
    if (!Touch.Down) return;
    Touch.Down = false;
    f.Touches.push_back({0, Touch.Position, glm::vec2(0.f), engine::TouchState::Up});
  }
  void Drag(engine::InputFrame& f, float dx) {
    const glm::vec2 size = f.ScreenSize;
    if (!Touch.Down) {
      // Put the finger down in the lower middle of the screen, away from the
      // corner buttons; the first frame of a touch moves nothing.
      Press(f, glm::vec2(size.x * 0.5f, size.y * 0.35f));
      return;
    }
    glm::vec2 next = Touch.Position + glm::vec2(dx, 0.f);
    if (next.x < size.x * 0.1f || next.x > size.x * 0.9f) {
      // Near the edge: lift and put down again in the middle (a swipe).
      Release(f);
      return;
    }
    const glm::vec2 delta = next - Touch.Position;
    Touch.Position = next;
    f.Touches.push_back({0, next, delta, dx == 0.f ? engine::TouchState::Held : engine::TouchState::Moving});
  }

  // --- choosing panels ---
  struct Panel {
    int32_t Slot;
    float X;
    bool Correct;
  };

  static std::vector<Panel> PanelsOf(game::Quiz& quiz) {
    std::vector<Panel> out;
    const auto& points = quiz.QuizPoints();
    auto slotOf = [&](float localX) {
      for (size_t k = 0; k < points.size(); ++k)
        if (std::fabs(points[k].x - localX) < 1e-3f) return int32_t(k);
      return int32_t(-1);
    };
    std::vector<game::CorrectWall*> correct;
    quiz.Owner().FindAllInTree<game::CorrectWall>(correct);
    std::vector<game::InCorrectWall*> wrong;
    quiz.Owner().FindAllInTree<game::InCorrectWall>(wrong);
    auto add = [&](engine::SceneObject& panel, bool isCorrect) {
      // The panel object is the gate's child laid into its slot.
      engine::SceneObject* slotObj = &panel;
      while (slotObj->Parent() && slotObj->Parent() != &quiz.Owner()) slotObj = slotObj->Parent();
      const float localX = slotObj->GetTransform().LocalPosition().x;
      out.push_back({slotOf(localX), panel.GetTransform().Position().x, isCorrect});
    };
    for (auto* c : correct) add(c->Owner(), true);
    for (auto* w : wrong) add(w->Owner(), false);
    std::sort(out.begin(), out.end(), [](const Panel& a, const Panel& b) { return a.X < b.X; });
    out.erase(std::unique(out.begin(), out.end(), [](const Panel& a, const Panel& b) { return a.Slot == b.Slot; }),
              out.end());
    return out;
  }

  // The x to steer for at this gate, by the mode.
  std::optional<float> TargetX(game::Quiz& quiz, GatePlan& plan) {
    const std::vector<Panel> panels = PanelsOf(quiz);
    if (panels.empty()) return std::nullopt;
    auto find = [&](int32_t slot) -> const Panel* {
      for (const Panel& p : panels)
        if (p.Slot == slot) return &p;
      return nullptr;
    };
    const Panel* correct = nullptr;
    for (const Panel& p : panels)
      if (p.Correct) correct = &p;
    if (plan.Target < 0 || !find(plan.Target)) {
      switch (Mode) {
        case AutoplayMode::Correct:
          plan.Target = correct ? correct->Slot : panels.front().Slot;
          break;
        case AutoplayMode::WrongThenCorrect: {
          // The wrong panel next to the correct one, so that after standing
          // up the runner has the shortest way across.
          const Panel* wrong = nullptr;
          for (const Panel& p : panels)
            if (!p.Correct && (!wrong || !correct || std::fabs(p.X - correct->X) < std::fabs(wrong->X - correct->X)))
              wrong = &p;
          plan.Target = (!plan.WrongDone && wrong) ? wrong->Slot : (correct ? correct->Slot : panels.front().Slot);
          break;
        }
        case AutoplayMode::Random: {
          std::vector<int32_t> untried;
          for (const Panel& p : panels)
            if (std::find(plan.Tried.begin(), plan.Tried.end(), p.Slot) == plan.Tried.end()) untried.push_back(p.Slot);
          if (untried.empty()) untried.push_back(correct ? correct->Slot : panels.front().Slot);
          std::uniform_int_distribution<size_t> pick(0, untried.size() - 1);
          plan.Target = untried[pick(Rng)];
          break;
        }
        case AutoplayMode::Idle:
          return std::nullopt;
      }
    }
    const Panel* target = find(plan.Target);
    if (!target) return std::nullopt;
    // A wrong panel is hit on its side nearest the correct one (still well
    // inside it), as a player who hesitates between the two would.
    if (!target->Correct && correct) return target->X + WRONG_PANEL_LEAN * (correct->X - target->X);
    return target->X;
  }

  // The nearest gate ahead of the runner whose correct panel still stands.
  game::Quiz* NextGate(float runnerZ) {
    game::Quiz* best = nullptr;
    float bestZ = 0.f;
    for (const engine::Ref<game::Quiz>& ref : Gates) {
      game::Quiz* q = ref.Get();
      if (!q) continue;
      const float z = q->GetTransform().Position().z;
      if (z < runnerZ - 0.5f) continue;
      if (!best || z < bestZ) {
        best = q;
        bestZ = z;
      }
    }
    return best;
  }

  // The x of the nearest diamond still standing ahead of the runner, closer
  // than DIAMOND_REACH and before beforeZ.
  std::optional<float> NextDiamondX(glm::vec3 runner, float beforeZ) {
    std::optional<float> best;
    float bestZ = 0.f;
    for (const engine::Ref<game::Diamond>& ref : Diamonds) {
      game::Diamond* d = ref.Get();
      if (!d || d->IsHit() || !d->IsInEffect()) continue;
      const glm::vec3 p = d->GetTransform().Position();
      if (p.z < runner.z + 0.5f || p.z > runner.z + DIAMOND_REACH || p.z > beforeZ) continue;
      if (!best || p.z < bestZ) {
        best = p.x;
        bestZ = p.z;
      }
    }
    return best;
  }

  void Steer(engine::InputFrame& f) {
    if (!Runner) Runner.Reset(Eng->Scenes().FindLive<game::Player>());  // looked up again once it is gone
    game::Player* player = Runner.Get();
    if (!player || !player->Transform()) return;
    const glm::vec3 pos = player->Transform()->Position();
    const float dt = engine::Time::Delta() > 0.f ? engine::Time::Delta() : 1.f / 30.f;
    const float vx = HaveLastX ? (pos.x - LastX) / dt : 0.f;
    LastX = pos.x;
    HaveLastX = true;
    float targetX = 0.f;  // the corridor's middle when no gate is ahead
    float gateZ = 1e9f;
    if (game::Quiz* gate = NextGate(pos.z)) {
      CurrentGate = {gate->InstanceId(), gate->Generation()};
      GatePlan& plan = Plans[CurrentGate];
      if (auto x = TargetX(*gate, plan)) targetX = *x;
      gateZ = gate->GetTransform().Position().z;
    }
    // Far from the next gate, pick up the nearest diamond ahead on the way.
    if (gateZ - pos.z > GATE_FOCUS_DISTANCE)
      if (auto x = NextDiamondX(pos, gateZ - GATE_FOCUS_DISTANCE)) targetX = *x;
    const float dx = std::clamp(STEER_GAIN * (targetX - pos.x) - STEER_DAMPING * vx, -MAX_DRAG_PIXELS, MAX_DRAG_PIXELS);
    Drag(f, std::round(dx));
  }

  void Filter(engine::InputFrame& f) {
    if (Mode == AutoplayMode::Idle || LoadedFrame < 0) return;
    const int64_t frame = engine::Time::FrameNumber() + 1;  // the frame about to run
    if (StageRecord* r = Current(); r && !r->Cleared) {
      r->LastFrame = frame;
      if (frame - r->FirstFrame > Autoplay::FRAMES_PER_STAGE) {
        engine::Log::Error("Autoplay: stage " + std::to_string(r->Stage) + " is not cleared after " +
                           std::to_string(Autoplay::FRAMES_PER_STAGE) + " frames; the run ends");
        GaveUp = true;
        Eng->RequestStop();
        return;
      }
    }
    if (Goals >= Stages && GoalFrame >= 0 && frame - GoalFrame > STOP_FRAMES_AFTER_GOAL) {
      Eng->RequestStop();
      return;
    }
    // A click on the reload button: press, then release on the next frame.
    if (ReloadPhase == 1) {
      Release(f);
      ReloadPhase = 0;
      ReloadPending = false;
      return;
    }
    if (ReloadPending) {
      if (auto* ui = Eng->Scenes().FindLive<game::ReloadUI>())
        if (auto* button = ButtonIn(ui->Owner())) {
          Release(f);
          if (f.Touches.empty()) {
            Press(f, CenterOf(button->Owner()));
            ReloadPhase = 1;
          }
        }
      return;
    }
    if (!StartPressed) {
      if (frame - LoadedFrame < PRESS_DELAY_FRAMES) return;
      if (auto* start = Eng->Scenes().FindLive<game::GameStartArea>())
        if (auto* button = ButtonIn(start->Owner())) {
          Press(f, CenterOf(button->Owner()));
          StartPressed = true;
        }
      return;
    }
    if (Touch.Down && !Playing) {
      Release(f);  // the start press ends; the fade runs
      return;
    }
    if (Playing) Steer(f);
  }
};

Autoplay::Autoplay(AutoplayMode mode, int32_t stages, uint32_t seed)
    : m_State(std::make_unique<State>(mode, stages, seed)) {}
Autoplay::~Autoplay() { engine::Input::SetFrameFilter({}); }

void Autoplay::Install(engine::Engine& e) {
  State& s = *m_State;
  s.Eng = &e;
  auto& assets = e.SharedAssets();
  s.Progress = assets.Find<game::GameProgressData>(game::GameProgressData::ASSET_NAME);
  auto* player = assets.Find<game::PlayerEvents>("PlayerEvents");
  auto* scene = assets.Find<game::SceneEvents>("SceneEvents");
  auto* stage = assets.Find<game::StageEvents>("StageEvents");
  auto* ui = assets.Find<game::UIEvents>("UIEvents");
  using Cb = game::Callback<>;
  if (scene) scene->OnLoadCompleted.Subscribe(Cb::Bind(&s, &State::OnLoadCompleted));
  if (player) {
    player->OnCollideCorrectWall.Subscribe(Cb::Bind(&s, &State::OnCorrect));
    player->OnCollideInCorrectWall.Subscribe(Cb::Bind(&s, &State::OnWrong));
    player->OnPlayerStandUp.Subscribe(Cb::Bind(&s, &State::OnStandUp));
    player->OnGetDiamond.Subscribe(Cb::Bind(&s, &State::OnDiamond));
  }
  if (stage) {
    stage->OnGoal.Subscribe(Cb::Bind(&s, &State::OnGoal));
    stage->OnGoalSequenceEnd.Subscribe(Cb::Bind(&s, &State::OnGoalSequenceEnd));
  }
  if (ui) ui->OnTouchGameStartArea.Subscribe(Cb::Bind(&s, &State::OnStart));
  engine::Input::SetFrameFilter([&s](engine::InputFrame& f) { s.Filter(f); });
}

bool Autoplay::GaveUp() const { return m_State->GaveUp; }
bool Autoplay::Finished() const {
  const State& s = *m_State;
  return (s.Mode == AutoplayMode::Idle ? s.Loads : s.Goals) >= s.Stages;
}

void Autoplay::PrintSummary(std::ostream& out) const {
  const State& s = *m_State;
  int32_t correct = 0, wrong = 0, diamonds = 0, cleared = 0;
  int64_t frames = 0;
  for (const StageRecord& r : s.Records) {
    const int64_t f = r.LastFrame - r.FirstFrame;
    out << "stage " << r.Stage << ": gates=" << r.Gates << " correct=" << r.Correct << " wrong=" << r.Wrong
        << " diamonds=" << r.Diamonds << " frames=" << f << (r.Cleared ? " cleared" : " not cleared") << "\n";
    correct += r.Correct;
    wrong += r.Wrong;
    diamonds += r.Diamonds;
    frames += f;
    cleared += r.Cleared ? 1 : 0;
  }
  out << "total: stages=" << s.Records.size() << " cleared=" << cleared << " correct=" << correct << " wrong=" << wrong
      << " diamonds=" << diamonds << " frames=" << frames;
  switch (game::SaveDataManager::LastSaveOutcome()) {
    case game::SaveDataManager::SaveOutcome::Failed:
      out << " saved=failed\n";
      return;
    case game::SaveDataManager::SaveOutcome::Skipped:
      out << " saved=skipped\n";
      return;
    case game::SaveDataManager::SaveOutcome::None:
    case game::SaveDataManager::SaveOutcome::Saved:
      break;
  }
  const std::filesystem::path save =
      std::filesystem::path(engine::ApplicationPaths::PersistentDir()) / game::QuestionPack::ProgressFileName();
  const engine::FileText::Result read = engine::FileText::Read(save.string());
  const std::string text = read.Text ? *read.Text : std::string();
  out << " saved=" << (text.empty() ? std::string("none") : text) << "\n";
}

AutoplayRun::AutoplayRun(AutoplayMode mode, int32_t stages, uint32_t seed) {
  engine::EngineSettings settings;
  settings.Seed = seed;
  settings.FixedFrames = true;
  m_Engine = std::make_unique<engine::Engine>(settings);
  m_Engine->AddSystem<engine::PointerRouter>();
  engine::InputFrame first;
  first.ScreenSize = {540.f, 960.f};
  engine::Input::SetFrame(first);
  RegisterGameScenes(*m_Engine);
  m_Bot = std::make_unique<Autoplay>(mode, stages, seed);
  m_Bot->Install(*m_Engine);
  BootGame(*m_Engine);
}

AutoplayRun::~AutoplayRun() = default;

void AutoplayRun::Step() {
  engine::InputFrame f;
  f.ScreenSize = {540.f, 960.f};
  engine::Input::SetFrame(std::move(f));
  m_Engine->Step(1.f / 30.f);
}

}  // namespace app

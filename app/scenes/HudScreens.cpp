/*
 * Builds three parts of the interface shown during a run: the stage and diamond readout, the
 * picture that answers a choice, and the question banner. Each builder makes its objects through
 * UiBuilder, adds one game component to them and hands it the widgets and the shared event assets
 * it works with. The answer picture and the banner are also given a function to call while the
 * game runs. Those functions look up the runner and the gates anew on each call, so no state is
 * kept here.
 */
#include "app/scenes/UiScreens.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameProgressData.h"
#include "game/data/InterfaceWords.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/player/Player.h"
#include "game/stage/Quiz.h"
#include "game/stage/QuizGenerator.h"
#include "game/ui/AnswerResult.h"
#include "game/ui/QuestionBanner.h"
#include "game/ui/StageHud.h"

namespace app {
namespace {

// The question picture on the board of the first gate the runner has not passed.
engine::SpriteDrawer* QuestionAhead() {
  const game::Player* runner = game::Player::Instance();
  const game::QuizGenerator* quiz = game::QuizGenerator::Instance();
  if (!runner || !runner->Transform() || !quiz) return nullptr;
  const float z = runner->Transform()->Position().z;
  const game::Quiz* ahead = nullptr;
  for (const game::Quiz* gate : quiz->Gates()) {
    const float gz = gate->GetTransform().Position().z;
    // The gates may come in any order, as the nearest match wins. Half a metre of slack keeps a
    // gate the runner is just crossing: with the runner at 10, a gate at 9.6 still counts and one
    // at 9.4 does not.
    if (gz >= z - 0.5f && (!ahead || gz < ahead->GetTransform().Position().z)) ahead = gate;
  }
  return ahead ? ahead->QuestionSprite() : nullptr;
}

// Whether the camera drawn has passed the last gate the runner reached (a
// panel it touches stands less than a metre ahead of it).
bool CameraPassedTheSolvedGate() {
  const game::Player* runner = game::Player::Instance();
  const game::QuizGenerator* quiz = game::QuizGenerator::Instance();
  const engine::Camera* camera = engine::Camera::Main();
  // With any of them missing the answer is true, so a picture that waits for this condition is not
  // held back.
  if (!runner || !runner->Transform() || !quiz || !camera) return true;
  const float z = runner->Transform()->Position().z;
  // Lower than any gate's place, so when no gate has been reached the test at the end holds and
  // the answer is true.
  float passed = -1e30f;
  for (const game::Quiz* gate : quiz->Gates())
    if (const float gz = gate->GetTransform().Position().z; gz <= z + 1.f) passed = std::max(passed, gz);
  // With the runner at 39.4, a gate at 40 counts as reached, and the answer stays false until the
  // camera is beyond 40.5.
  return camera->GetTransform().Position().z > passed + 0.5f;
}

}  // namespace

void BuildHud(UiBuilder& b, const UiLayout& l, engine::SceneObject& root) {
  engine::SceneObject& hudRoot = b.SafeArea("HudSafeArea", root);
  engine::SceneObject& panel = b.Rect("Hud", hudRoot);
  b.Image(panel, nullptr, l.Color("HudBack")).SetHitTarget(false);
  const float size = l.FontSize("Hud");
  auto& stage = b.Label(b.Rect("HudStage", panel), size, l.Color("HudText"), engine::Text::Alignment::MiddleLeft);
  b.Image(b.Rect("HudDiamondIcon", panel), "Graphics/ui_diamond").SetHitTarget(false);
  auto& diamonds =
      b.Label(b.Rect("HudDiamondText", panel), size, l.Color("HudText"), engine::Text::Alignment::MiddleCenter);
  // The component sits on the safe area and not on the panel it is given, so hiding the panel
  // leaves the component's own object on.
  auto& hud = hudRoot.Add<game::StageHud>();
  hud.SetGameProgressData(b.Asset<game::GameProgressData>(game::GameProgressData::ASSET_NAME));
  hud.SetPlayerEvents(b.Asset<game::PlayerEvents>("PlayerEvents"));
  hud.SetUIEvents(b.Asset<game::UIEvents>("UIEvents"));
  hud.SetStageEvents(b.Asset<game::StageEvents>("StageEvents"));
  hud.SetPanel(&panel);
  hud.SetStageText(&stage);
  hud.SetDiamondText(&diamonds);
  hud.SetStageFormat(game::InterfaceWords::Get("hud_stage", "hud_stage"));
  hud.SetPopScale(l.HudPopScale);
  hud.SetPopSeconds(l.HudPopSeconds);
}

void BuildFeedback(UiBuilder& b, const UiLayout& l, engine::SceneObject& root) {
  engine::SceneObject& safe = b.SafeArea("AnswerSafeArea", root);
  engine::SceneObject& go = b.Rect("AnswerResult", safe);
  auto& image = b.Image(go, "Graphics/ui_correct");
  image.SetHitTarget(false);
  auto& result = go.Add<game::AnswerResult>();
  result.SetAnswerResultImage(&image);
  result.SetCorrectSprite(InterfacePicture("Graphics/ui_correct"));
  result.SetIncorrectSprite(InterfacePicture("Graphics/ui_wrong"));
  result.SetPlayerEvents(b.Asset<game::PlayerEvents>("PlayerEvents"));
  result.SetDisplayTime(l.AnswerDisplayTime);
  // The function itself is passed, not its result, because the camera's place matters at the time
  // of the answer. Only the correct picture gets such a condition.
  result.SetCorrectShowWhen(&CameraPassedTheSolvedGate);
}

void BuildQuestionBanner(UiBuilder& b, engine::SceneObject& root) {
  engine::SceneObject& safe = b.SafeArea("QuestionSafeArea", root);
  engine::SceneObject& go = b.Rect("QuestionBanner", safe);
  // No picture is set yet; it comes from QuestionAhead, which depends on where the runner is.
  auto& image = b.Image(go, nullptr);
  image.SetHitTarget(false);
  image.SetPreserveAspect(true);
  auto& banner = go.Add<game::QuestionBanner>();
  banner.SetBannerImage(&image);
  banner.SetPlayerEvents(b.Asset<game::PlayerEvents>("PlayerEvents"));
  banner.SetQuestionSource(&QuestionAhead);
}

}  // namespace app

/*
 * Runs the load of the game scene as a state machine that BehaviourUpdate moves forward, and
 * describes the finished stage in the event log. OnBehaviourStart finds the generators first, then
 * the Start state takes the tables from this object, and the later states call the generators in
 * the order their results are needed. m_InitState is the only record of progress, so a state that
 * returns without changing it is simply run again on the next update. The helpers at the top
 * measure what is drawn of each gate for the log entry.
 */
#include "game/stage/GameInit.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteDrawer.h"
#include "game/data/SaveDataManager.h"
#include "game/frame/EventLog.h"
#include "game/stage/BuildingsGenerator.h"
#include "game/stage/QuizGenerator.h"
#include "game/stage/StageGenerator.h"
#include "game/walls/InCorrectWall.h"

namespace game {
namespace {
// Kept outside the component because SetStageOverride is static and may be called before any
// GameInit exists. An empty optional means that the saved stage is played, so every number remains
// usable as a stage.
std::optional<int32_t> s_StageOverride;

// The world box round everything drawn in object's tree, as the log writes it.
nlohmann::json TreeBounds(const engine::SceneObject& object) {
  std::vector<engine::Renderer*> drawers;
  object.FindAllInTree(drawers, true);
  engine::Bounds box = engine::Bounds::Empty();
  for (const engine::Renderer* r : drawers) {
    const engine::Bounds b = r->GetBounds();
    // A drawer without extent is skipped, since its box has no real corners to add.
    if (b.IsEmpty()) continue;
    // The first real box is taken over whole and later ones widen it. If nothing is drawn, the
    // corners of Bounds::Empty() are written as they stand.
    if (box.IsEmpty())
      box = b;
    else {
      box.Encapsulate(b.Min());
      box.Encapsulate(b.Max());
    }
  }
  const glm::vec3 lo = box.Min(), hi = box.Max();
  return {{"min", {lo.x, lo.y, lo.z}}, {"max", {hi.x, hi.y, hi.z}}};
}

// The gate's board, its posts and its answer panels (left to right), as drawn.
void AddGateBounds(const Quiz& gate, nlohmann::json& entry) {
  const engine::SceneObject& root = gate.Owner();
  if (const engine::Transform* board = root.GetTransform().FindChild("QuestionBoard"))
    entry["board"] = TreeBounds(board->Owner());
  // The list is written even when no post is found. Left comes before right, but a list with one
  // entry does not tell which post it is.
  nlohmann::json posts = nlohmann::json::array();
  for (const char* name : {"PostLeft", "PostRight"})
    if (const engine::Transform* post = root.GetTransform().FindChild(name)) posts.push_back(TreeBounds(post->Owner()));
  entry["posts"] = posts;
  // Each panel is paired with its x because the order of the children says nothing about their
  // places: Quiz::SetQuiz deals the positions out at random.
  std::vector<std::pair<float, nlohmann::json>> panels;
  for (const engine::SceneObject* child : root.Children()) {
    // The correct panel is recognised by identity, the others by an InCorrectWall somewhere in
    // their tree. Children that are neither are left out.
    const bool correct = child == gate.CorrectWall();
    if (!correct && !child->FindInTree<InCorrectWall>(true)) continue;
    nlohmann::json panel = TreeBounds(*child);
    panel["correct"] = correct;
    panels.emplace_back(child->GetTransform().Position().x, std::move(panel));
  }
  // Only x is compared, and panels at the same x keep their order as children.
  std::stable_sort(panels.begin(), panels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  nlohmann::json list = nlohmann::json::array();
  for (auto& p : panels) list.push_back(std::move(p.second));
  entry["panels"] = list;
}
}  // namespace

void GameInit::SetStageOverride(std::optional<int32_t> stage) { s_StageOverride = stage; }

void GameInit::OnBehaviourStart() {
  m_QuizGenerator.Reset(QuizGenerator::Instance());
  m_StageGenerator.Reset(StageGenerator::Instance());
  BuildingsGenerator* buildings = nullptr;
  // The scan cannot be broken off from inside the callback, so the check of buildings makes the
  // first match stick. Objects queued for destruction, objects switched off in the tree and
  // disabled generators do not count.
  engine::Scenes().ForEachObject([&](engine::SceneObject& go) {
    if (buildings || go.IsDestroyQueued() || !go.IsOnInTree()) return;
    if (auto* b = go.Find<BuildingsGenerator>(); b && b->Enabled()) buildings = b;
  });
  m_BuildingsGenerator.Reset(buildings);
}

// An absent table counts as loaded, otherwise the build would wait in LoadDataTable for ever. A
// table that is present holds the build back until it reports completion.
bool GameInit::AreTablesLoaded() const {
  auto loaded = [](const auto& table) { return !table || table->IsLoadCompleted(); };
  return loaded(m_QuizRangeDataTable) && loaded(m_QuizQuestionsDataTable) && loaded(m_BackGroundColorDataTable) &&
         loaded(m_DiamondTable);
}

void GameInit::BehaviourUpdate() {
  switch (m_InitState) {
    case InitState::Start: {
      m_QuizRangeDataTable.Reset(Owner().Find<QuizRangeDataTable>());
      m_QuizQuestionsDataTable.Reset(Owner().Find<QuizQuestionsDataTable>());
      m_BackGroundColorDataTable.Reset(Owner().Find<BackGroundColorDataTable>());
      m_DiamondTable.Reset(Owner().Find<DiamondTable>());
      // A missing table is not waited for; the step that needs it says what is left out.
      auto need = [this](bool present, const char* what) {
        if (!present) engine::Engine::ReportMissing(this, what);
      };
      need(bool(m_QuizRangeDataTable), "no QuizRangeDataTable on its object; the stage has no gates");
      need(bool(m_QuizQuestionsDataTable), "no QuizQuestionsDataTable on its object; the stage has no gates");
      need(bool(m_BackGroundColorDataTable),
           "no BackGroundColorDataTable on its object; the sky keeps its authored tint");
      need(bool(m_DiamondTable), "no DiamondTable on its object; the stage has no diamonds");
      // The state moves on before the fallthrough, so if reading the save fails, the next update
      // resumes there and does not look up and report the tables a second time.
      m_InitState = InitState::LoadSaveData;
      [[fallthrough]];
    }
    case InitState::LoadSaveData:
      if (SaveDataManager* save = SaveDataManager::Instance())
        save->LoadSaveData();
      else
        engine::Engine::ReportMissing(this, "no SaveDataManager; the progress is neither read nor saved");
      // Applied after the save has been read, so that the saved stage does not replace the chosen
      // one.
      if (s_StageOverride) {
        if (auto* progress = engine::Engine::Get().SharedAssets().Find<GameProgressData>(GameProgressData::ASSET_NAME))
          progress->SetStageNumber(*s_StageOverride);
        // Cleared even if no progress asset was found, so the override never carries over to a
        // later load.
        s_StageOverride.reset();
      }
      m_InitState = InitState::LoadDataTable;
      return;
    case InitState::LoadDataTable:
      if (!AreTablesLoaded()) return;
      // The check needs the length of the loaded range list and has to come before GenerateQuiz,
      // so that the gates are built for the checked stage. An overridden stage passes through it
      // as well. Without a range table it is skipped.
      if (QuizRangeDataTable* range = m_QuizRangeDataTable.Get())
        if (SaveDataManager* save = SaveDataManager::Instance())
          save->CheckStageNumber(int32_t(range->QuizRangeDatas_().QuizRangeDataList.size()));
      m_InitState = InitState::LoadQuiz;
      [[fallthrough]];
    case InitState::LoadQuiz:
      if (QuizGenerator* quiz = m_QuizGenerator.Get())
        quiz->GenerateQuiz();
      else
        engine::Engine::ReportMissing(this, "no QuizGenerator in the scene; the stage has no gates");
      // Returning here leaves the corridor and the buildings to the next update, which spreads the
      // work over frames.
      m_InitState = InitState::LoadStage;
      return;
    case InitState::LoadStage:
      // The corridor comes before the buildings because their rows are measured against the total
      // stage length.
      if (StageGenerator* stage = m_StageGenerator.Get()) {
        stage->GenerateStage();
        stage->SetBackGround();
      } else {
        engine::Engine::ReportMissing(this, "no StageGenerator in the scene; the stage has no corridor");
      }
      if (BuildingsGenerator* buildings = m_BuildingsGenerator.Get())
        buildings->GenerateBuildings();
      else
        engine::Engine::ReportMissing(this, "no BuildingsGenerator in the scene; the stage has no buildings");
      m_InitState = InitState::LoadComplete;
      return;
    case InitState::LoadComplete:
      // Without listeners neither the log entry nor the event is made, yet the state still goes on
      // to End. The entry is written before Invoke, so it shows the gates as they were built,
      // before any listener can change them.
      if (SceneEvents* events = m_SceneEvents.Get(); events && events->OnLoadCompleted.HasListeners()) {
        LogLoadCompleted();
        events->OnLoadCompleted.Invoke();
      }
      m_InitState = InitState::End;
      [[fallthrough]];
    case InitState::End:
      return;
  }
}

// Leaves at once when no log is open, which spares the walk through every gate's tree. Without a
// QuizGenerator the entry has an empty gate list.
void GameInit::LogLoadCompleted() {
  if (!EventLog::IsOpen()) return;
  nlohmann::json gates = nlohmann::json::array();
  if (QuizGenerator* quiz = m_QuizGenerator.Get())
    for (Quiz* gate : quiz->Gates()) {
      // The slot counts from 0 at the smallest x and is -1 when the gate cannot tell where its
      // correct panel stands.
      nlohmann::json entry = {{"question", gate->QuizQuestionData().ID},
                              {"answers", gate->QuizQuestionData().AnswerCount},
                              {"slot", gate->CorrectSlot()},
                              {"z", gate->GetTransform().Position().z}};
      AddGateBounds(*gate, entry);
      // What was asked, when the question picture was drawn from its text.
      if (const engine::SpriteDrawer* sprite = gate->QuestionSprite())
        if (const auto& picture = sprite->Sprite(); picture && !picture->DrawnText().empty())
          entry["text"] = picture->DrawnText();
      gates.push_back(std::move(entry));
    }
  // Stage 0 is logged when the progress asset is not found.
  int32_t stage = 0;
  if (auto* progress = engine::Engine::Get().SharedAssets().Find<GameProgressData>(GameProgressData::ASSET_NAME))
    stage = progress->StageNumber();
  EventLog::Annotate("OnLoadCompleted", {{"stage", stage}, {"gates", gates}});
}

void GameInit::CollectDebugView(DebugViewAttribute& view) const { view.FieldEnum("m_InitState", m_InitState); }

}  // namespace game

#pragma once
// Chooses the questions of the current stage and puts one quiz gate per
// question along the corridor (GenerateQuiz, called once per load of the game
// scene by GameInit after the tables have loaded). Gate k stands at
// GenerateStartOffset + GenerateInterval x k along the start point's forward
// axis, keeps the world axes and gets a question drawn for its section: by a
// weighted random genre and the section's difficulty, or from the section's
// identifier range. A question is not asked again in this stage, nor in this
// launch (remembered across scene reloads), while a candidate of its section
// has not been asked; then that section starts a new round. The goal is then
// moved ToGoalInterval behind the last gate.
//
// Broken content is survived with a warning: a missing section places no gate,
// a section without candidates falls back to the whole catalogue.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "game/data/GameProgressData.h"
#include "game/data/QuizQuestionsDataTable.h"
#include "game/data/QuizRangeDataTable.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/SingletonComponent.h"
#include "game/stage/Quiz.h"

namespace game {

class QuizGenerator : public SingletonComponent<QuizGenerator> {
 public:
  ENGINE_COMPONENT(QuizGenerator)

  void GenerateQuiz();

  float GenerateStartOffset() const { return m_GenerateStartOffset; }
  void SetGenerateStartOffset(float v) { m_GenerateStartOffset = v; }
  int32_t GenerateCount() const { return m_GenerateCount; }
  void SetGenerateCount(int32_t v) { m_GenerateCount = v; }
  float GenerateInterval() const { return m_GenerateInterval; }
  void SetGenerateInterval(float v) { m_GenerateInterval = v; }
  float ToGoalInterval() const { return m_ToGoalInterval; }
  void SetToGoalInterval(float v) { m_ToGoalInterval = v; }

  // The gates placed by the last GenerateQuiz, in order.
  std::vector<Quiz*> Gates() const;
  const std::vector<QuizQuestionData>& UsedQuizQuestionDataList() const { return m_UsedQuizQuestionDataList; }

  // The two selection steps, public for their own tests.
  static int32_t GetGenre(const QuizRangeData& rangeData);
  // A candidate from a random start, walking forward and round past the end
  // to the first one not in _lotteryIDs (the start itself when all are).
  static QuizQuestionData GetQuestion(const std::vector<QuizQuestionData>& datas,
                                      const std::vector<int32_t>& _lotteryIDs);
  // Forgets which questions this launch has asked (a fresh launch, for tests).
  static void ForgetAskedQuestions();

  // Authoring.
  void SetSceneEvents(SceneEvents* e) { m_SceneEvents.Reset(e); }
  void SetGameProgressData(GameProgressData* d) { m_GameProgressData.Reset(d); }
  void SetQuizObjectTemplate(engine::ObjectTemplate* t) { m_QuizObjectTemplate.Reset(t); }
  void SetGenerateStartPoint(engine::Transform* t) { m_GenerateStartPoint.Reset(t); }
  void SetParentTransform(engine::Transform* t) { m_ParentTransform.Reset(t); }
  void SetGoalTransform(engine::Transform* t) { m_GoalTransform.Reset(t); }

 private:
  // The questions this launch has asked, in order (a section's round forgets its own).
  static std::vector<int32_t>& AskedInLaunch();
  // Chooses the question of a gate from candidates and records it as asked;
  // this stage's questions start at stageFirst in the asked list.
  static QuizQuestionData ChooseFresh(const std::vector<QuizQuestionData>& candidates, size_t& stageFirst);

  engine::Ref<SceneEvents> m_SceneEvents;
  engine::Ref<GameProgressData> m_GameProgressData;
  engine::Ref<engine::ObjectTemplate> m_QuizObjectTemplate;
  engine::Ref<engine::Transform> m_GenerateStartPoint;
  float m_GenerateStartOffset = 0.f;
  int32_t m_GenerateCount = 0;
  float m_GenerateInterval = 0.f;
  float m_ToGoalInterval = 0.f;
  engine::Ref<engine::Transform> m_ParentTransform;
  engine::Ref<engine::Transform> m_GoalTransform;
  engine::Ref<QuizRangeDataTable> m_QuizRangeDataTable;
  engine::Ref<QuizQuestionsDataTable> m_QuizQuestionsDataTable;
  std::vector<QuizQuestionData> m_UsedQuizQuestionDataList;
  std::vector<QuizQuestionData> m_UsedRangeQuizQuestionDataList;
  std::vector<engine::Ref<Quiz>> m_Gates;  // bookkeeping for the event log and tools
};

}  // namespace game

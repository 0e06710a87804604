#pragma once
// One quiz gate: the question picture above the corridor and a row of answer
// panels across it. QuizGenerator creates the gate from its template, sets the
// question picture and QuizQuestionData and calls SetQuiz at once, before any
// part of the gate has started. SetQuiz divides the corridor width into one
// slot per answer, puts the correct panel into a random slot and the incorrect
// answers into the others in random order (cloning the template's incorrect
// panel under the gate as often as needed), gives every panel its answer
// picture and size, widens the answer-decision trigger to the corridor and
// hides the question picture once the correct panel is hit. An answer count
// below 2 logs "Not set quiz" and leaves the gate as authored.
//
// OnCollideAnswerWall is the gate-wide notice that one of its panels was hit;
// the panels raise it and listen to it.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ReferenceVisitor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteDrawer.h"
#include "game/data/QuizQuestionData.h"
#include "game/frame/MulticastCallback.h"

namespace game {

class StageGenerator;

class Quiz : public engine::Component {
 public:
  ENGINE_COMPONENT(Quiz)
  ENGINE_REFERENCES(m_CorrectWall, m_InCorrectWall, m_AnswerDecisionCollider, m_DivideWalls, m_QuestionSprite)

  void SetQuiz();

  engine::SpriteDrawer* QuestionSprite() const { return m_QuestionSprite.Get(); }
  void SetQuestionSprite(engine::SpriteDrawer* s) { m_QuestionSprite.Reset(s); }
  engine::SceneObject* CorrectWall() const { return m_CorrectWall.Get(); }
  void SetCorrectWall(engine::SceneObject* o) { m_CorrectWall.Reset(o); }
  engine::SceneObject* InCorrectWall() const { return m_InCorrectWall.Get(); }
  void SetInCorrectWall(engine::SceneObject* o) { m_InCorrectWall.Reset(o); }
  const game::QuizQuestionData& QuizQuestionData() const { return m_QuizQuestionData; }
  void SetQuizQuestionData(const game::QuizQuestionData& d) { m_QuizQuestionData = d; }
  engine::BoxCollider* AnswerDecisionCollider() const { return m_AnswerDecisionCollider.Get(); }
  void SetAnswerDecisionCollider(engine::BoxCollider* c) { m_AnswerDecisionCollider.Reset(c); }
  const std::vector<glm::vec3>& QuizPoints() const { return m_QuizPoints; }
  void SetDivideWalls(std::vector<engine::Ref<engine::SceneObject>> walls) { m_DivideWalls = std::move(walls); }
  const std::vector<engine::Ref<engine::SceneObject>>& DivideWalls() const { return m_DivideWalls; }
  // The slot (0 = leftmost) the correct panel stands in; -1 before SetQuiz.
  int32_t CorrectSlot() const;
  // The text height (picture pixels) every answer drawn from text is drawn at,
  // the largest at which all of them fit; 0 when none is drawn from text.
  float AnswerTextHeight() const { return m_AnswerTextHeight; }

  MulticastCallback<> OnCollideAnswerWall;

 private:
  void HideQuestion();

  engine::Ref<engine::SceneObject> m_CorrectWall;
  engine::Ref<engine::SceneObject> m_InCorrectWall;
  engine::Ref<engine::BoxCollider> m_AnswerDecisionCollider;
  std::vector<glm::vec3> m_QuizPoints;
  std::vector<engine::Ref<engine::SceneObject>> m_DivideWalls;
  engine::Ref<engine::SpriteDrawer> m_QuestionSprite;
  game::QuizQuestionData m_QuizQuestionData;
  float m_AnswerTextHeight = 0.f;
  engine::Ref<StageGenerator> m_StageGenerator;
};

}  // namespace game

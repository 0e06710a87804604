/*
 * Sets up one gate: SetQuiz divides the floor's width into equal lanes, one per answer, and deals
 * the correct panel and the incorrect ones out to them at random. The lane centres stay in
 * m_QuizPoints, from which CorrectSlot later works out where the correct panel went. SetQuiz has
 * to run once per gate, because it appends to those points and subscribes to the correct wall's
 * event.
 */
#include "game/stage/Quiz.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "game/stage/StageGenerator.h"
#include "game/walls/AnswerWall.h"
#include "game/walls/CorrectWall.h"
#include "game/walls/InCorrectWall.h"

namespace game {
namespace {

// The name is looked up under Graphics/, while the fallback is already a full path, used when the
// name yields no picture.
std::shared_ptr<engine::Picture> AnswerPicture(const std::string& name, const char* fallback, float textHeight) {
  if (auto picture = engine::Resources::ReadPicture("Graphics/" + name, textHeight)) return picture;
  return engine::Resources::ReadPicture(fallback, textHeight);
}

void ShowAnswer(engine::SceneObject& panel, std::shared_ptr<engine::Picture> picture) {
  if (AnswerWall* answer = panel.Find<AnswerWall>())
    if (engine::SpriteDrawer* sprite = answer->AnswerSprite()) sprite->SetSprite(std::move(picture));
}

}  // namespace

void Quiz::SetQuiz() {
  m_StageGenerator.Reset(StageGenerator::Instance());
  const int32_t n = m_QuizQuestionData.AnswerCount;
  // A gate needs a right and a wrong answer. Below two it keeps its authored state and has no
  // points, so CorrectSlot gives -1.
  if (n < 2) {
    engine::Log::Info("Not set quiz");
    return;
  }
  const float W = m_StageGenerator ? m_StageGenerator->FloorsWidth() : StageGenerator::DEFAULT_FLOORS_WIDTH;
  // Centres of n equal lanes around x = 0. With W = 12 and n = 3 the factor is 2, so the points
  // are 2 - 6 = -4, 6 - 6 = 0 and 10 - 6 = 4.
  for (int32_t k = 0; k < n; ++k)
    m_QuizPoints.push_back(glm::vec3(W * (1.f / float(2 * n)) * float(2 * k + 1) + W * -0.5f, 0.f, 0.f));
  // A working copy that shrinks as lanes are taken, so no two panels share one; m_QuizPoints stays
  // whole for CorrectSlot.
  std::vector<glm::vec3> free = m_QuizPoints;

  // The answers drawn from text share one text size, the largest at which
  // every one of them fits: a long answer is not told apart by smaller type.
  std::vector<std::string> answerNames = {m_QuizQuestionData.CorrectAnswer};
  for (int32_t a = 0; a + 1 < n; ++a)
    answerNames.push_back(size_t(a) < m_QuizQuestionData.InCorrectAnswers.size()
                              ? m_QuizQuestionData.InCorrectAnswers[size_t(a)]
                              : std::string());
  float textHeight = 0.f;
  // Heights that are not positive are left out, as one of them would win every minimum: 40, 0 and
  // 32 give 32.
  for (const std::string& name : answerNames)
    if (const float h = engine::Resources::DrawnTextHeight("Graphics/" + name); h > 0.f)
      textHeight = textHeight > 0.f ? std::min(textHeight, h) : h;
  m_AnswerTextHeight = textHeight;

  // Correct panel.
  if (engine::SceneObject* panel = m_CorrectWall.Get()) {
    const int32_t i = engine::Random::Between(0, int32_t(free.size()));
    panel->GetTransform().SetLocalPosition(free[size_t(i)]);
    ShowAnswer(*panel, AnswerPicture(m_QuizQuestionData.CorrectAnswer, "Graphics/answer_illust_001", textHeight));
    if (game::CorrectWall* wall = panel->FindInTree<game::CorrectWall>(true)) {
      wall->SetQuiz(this);
      // The wall is given the number of answers, not a width.
      wall->SetWallSize(n);
      wall->OnCorrect.Subscribe(Action::Bind(this, &Quiz::HideQuestion));
    }
    free.erase(free.begin() + i);
  }

  // Incorrect panels: the template's own, then clones of it.
  engine::SceneObject* model = m_InCorrectWall.Get();
  // Runs until the lanes are used up. With n = 3 the correct panel takes one, the template the
  // second and one clone the third.
  for (size_t a = 0; model && !free.empty(); ++a) {
    engine::SceneObject* panel = model;
    if (a > 0) {
      panel = &engine::Spawn(*model, &GetTransform());
    }
    const int32_t j = engine::Random::Between(0, int32_t(free.size()));
    panel->GetTransform().SetLocalPosition(free[size_t(j)]);
    const std::string name =
        a < m_QuizQuestionData.InCorrectAnswers.size() ? m_QuizQuestionData.InCorrectAnswers[a] : std::string();
    ShowAnswer(*panel, AnswerPicture(name, "Graphics/answer_illust_002", textHeight));
    if (game::InCorrectWall* wall = panel->FindInTree<game::InCorrectWall>(true)) {
      wall->SetQuiz(this);
      wall->SetWallSize(n);
    }
    free.erase(free.begin() + j);
  }

  // Widened to the whole floor so that it spans every lane; height and depth stay as authored.
  if (engine::BoxCollider* decision = m_AnswerDecisionCollider.Get()) {
    const glm::vec3 s = decision->Size();
    decision->SetSize({W, s.y, s.z});
  }
}

int32_t Quiz::CorrectSlot() const {
  const engine::SceneObject* panel = m_CorrectWall.Get();
  if (!panel) return -1;
  const float x = panel->GetTransform().LocalPosition().x;
  // The slot is found by comparing x with the lane centres, with a small tolerance for rounding.
  // With the points -4, 0 and 4, a panel at 4 gives slot 2.
  for (size_t k = 0; k < m_QuizPoints.size(); ++k)
    if (std::fabs(m_QuizPoints[k].x - x) < 1e-4f) return int32_t(k);
  return -1;
}

void Quiz::HideQuestion() {
  if (engine::SpriteDrawer* sprite = m_QuestionSprite.Get()) sprite->SetEnabled(false);
}

}  // namespace game

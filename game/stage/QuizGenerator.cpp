/*
 * Turns the current stage number into a row of quiz gates and keeps a launch-wide list of the
 * question identifiers already asked. For a gate, GenerateQuiz draws a genre, collects the
 * section's candidates, lets ChooseFresh pick one and hands its picture and data to the spawned
 * Quiz. ChooseFresh trims the list when a section has run dry and leaves the draw itself to
 * GetQuestion. StageGenerator later reads the gate count set here to size the corridor, so
 * GenerateQuiz has to run before GenerateStage.
 */
#include "game/stage/QuizGenerator.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

namespace game {

// Walks the weights, taking each off r until r falls inside one. With weights 2, 0, 3 and a
// fraction of 0.5, r starts at 2.5, is 0.5 after genre 0, passes genre 1 and lands in genre 2. An
// empty list gives genre 0.
int32_t QuizGenerator::GetGenre(const QuizRangeData& rangeData) {
  float sum = 0.f;
  for (int32_t w : rangeData.GenreWeightList) sum += float(w);
  float r = sum * engine::Random::Fraction();
  for (size_t k = 0; k < rangeData.GenreWeightList.size(); ++k) {
    const float w = float(rangeData.GenreWeightList[k]);
    if (r <= w) return int32_t(k);
    r -= w;
  }
  return 0;
}

// The list must not be empty. The draw is not even once some are asked: with four questions and
// those at 1 and 2 asked, starts 1, 2 and 3 lead to index 3, but only start 0 leads to index 0.
QuizQuestionData QuizGenerator::GetQuestion(const std::vector<QuizQuestionData>& datas,
                                            const std::vector<int32_t>& _lotteryIDs) {
  const int32_t n = int32_t(datas.size());
  const int32_t start = engine::Random::Between(0, n);
  if (_lotteryIDs.empty()) return datas.at(size_t(start));
  // Forward from the random start, round past the end: the first one not drawn.
  for (int32_t k = 0; k < n; ++k) {
    const QuizQuestionData& candidate = datas[size_t((start + k) % n)];
    if (std::find(_lotteryIDs.begin(), _lotteryIDs.end(), candidate.ID) == _lotteryIDs.end()) return candidate;
  }
  return datas[size_t(start)];  // every one drawn already
}

std::vector<int32_t>& QuizGenerator::AskedInLaunch() {
  static std::vector<int32_t> s_Asked;
  return s_Asked;
}

// Must not run during GenerateQuiz, whose stageFirst index would then point past the emptied list.
void QuizGenerator::ForgetAskedQuestions() { AskedInLaunch().clear(); }

QuizQuestionData QuizGenerator::ChooseFresh(const std::vector<QuizQuestionData>& candidates, size_t& stageFirst) {
  std::vector<int32_t>& asked = AskedInLaunch();
  auto isCandidate = [&candidates](int32_t id) {
    return std::any_of(candidates.begin(), candidates.end(), [id](const QuizQuestionData& c) { return c.ID == id; });
  };
  const bool fresh = std::any_of(candidates.begin(), candidates.end(), [&asked](const QuizQuestionData& c) {
    return std::find(asked.begin(), asked.end(), c.ID) == asked.end();
  });
  if (!fresh) {
    // The launch has asked every candidate: the section starts a new round,
    // still avoiding what this stage has asked.
    const auto stageStart = asked.begin() + std::ptrdiff_t(stageFirst);
    // Only entries before stageFirst are dropped. With asked 3, 7, 5, 9, stageFirst 2 and
    // candidates 3, 5, 7, the list becomes 5, 9 and stageFirst 0, so the draw below can give 3 or
    // 7 but not 5. If this stage itself has asked every candidate, nothing is dropped and a
    // question repeats.
    const auto kept = std::remove_if(asked.begin(), stageStart, isCandidate);
    const size_t forgotten = size_t(stageStart - kept);
    asked.erase(kept, stageStart);
    stageFirst -= forgotten;
  }
  const QuizQuestionData question = GetQuestion(candidates, asked);
  asked.push_back(question.ID);
  return question;
}

// Gates left out or since destroyed are skipped, so an index here need not be the gate's number
// along the corridor.
std::vector<Quiz*> QuizGenerator::Gates() const {
  std::vector<Quiz*> out;
  for (const auto& g : m_Gates)
    if (Quiz* q = g.Get()) out.push_back(q);
  return out;
}

void QuizGenerator::GenerateQuiz() {
  engine::SceneManager& scenes = engine::Scenes();
  m_QuizRangeDataTable.Reset(scenes.FindLive<QuizRangeDataTable>());
  m_QuizQuestionsDataTable.Reset(scenes.FindLive<QuizQuestionsDataTable>());
  m_Gates.clear();
  const char* missing = !m_QuizRangeDataTable       ? "no QuizRangeDataTable in the scene"
                        : !m_QuizQuestionsDataTable ? "no QuizQuestionsDataTable in the scene"
                        : !m_GenerateStartPoint     ? "no generate start point"
                        : !m_QuizObjectTemplate     ? "no quiz gate template"
                                                    : nullptr;
  if (missing) {
    engine::Engine::ReportMissing(this, std::string(missing) + "; the stage has no gates");
    m_GenerateCount = 0;
    return;
  }
  const int32_t stage = m_GameProgressData ? m_GameProgressData->StageNumber() : 1;
  const QuizRangeData& range = m_QuizRangeDataTable->GetQuizRangeData(stage);
  // Stays at the table's count even when gates are left out below, so the spacing and the goal do
  // not close up.
  m_GenerateCount = range.QuestionCount;

  // This stage's questions are the launch's asked list from here on.
  size_t stageFirst = AskedInLaunch().size();
  const engine::Transform& start = *m_GenerateStartPoint;
  for (int32_t k = 0; k < m_GenerateCount; ++k) {
    const std::string where = "stage " + std::to_string(stage) + " gate " + std::to_string(k + 1);
    if (size_t(k) >= range.SectionDatas.size()) {
      engine::Log::Warning("Quiz range table: no section for " + where + "; the gate is left out");
      continue;
    }
    const SectionData& section = range.SectionDatas[size_t(k)];
    // Drawn even for a section that picks by identifier range; moving it into the genre branch
    // would shift the random numbers that later draws receive.
    const int32_t genre = GetGenre(range);
    const float d = m_GenerateStartOffset + m_GenerateInterval * float(k);
    const glm::vec3 position = start.Position() + start.Forward() * d;

    std::vector<QuizQuestionData> candidates;
    try {
      candidates =
          section.Difficult >= 1
              ? m_QuizQuestionsDataTable->GetQuizQuestionsDataFromGenreAndDifficult(genre, section.Difficult)
              : m_QuizQuestionsDataTable->GetQuizQuestionsDataFromIDRange(section.RangeStart, section.RangeEnd);
    } catch (const std::out_of_range&) {
      // A failed lookup is treated like an empty result, so both take the fallback below.
      candidates.clear();
    }
    if (candidates.empty()) {
      engine::Log::Warning("Quiz range table: no question fits " + where + "; drawing from the whole catalogue");
      candidates = m_QuizQuestionsDataTable->GetQuizQuestionsDataFromIDRange(INT32_MIN, INT32_MAX);
      if (candidates.empty()) {
        engine::Log::Warning("Question catalogue is empty; " + where + " is left out");
        continue;
      }
    }

    engine::SceneObject& gate =
        engine::Spawn(m_QuizObjectTemplate->Root(), m_ParentTransform.Get(), position, glm::quat(1.f, 0.f, 0.f, 0.f));
    Quiz* quiz = gate.Find<Quiz>();
    const QuizQuestionData question = ChooseFresh(candidates, stageFirst);
    m_UsedQuizQuestionDataList.push_back(question);
    if (!quiz) continue;
    auto picture = engine::Resources::ReadPicture("Graphics/" + question.Question);
    if (!picture) {
      picture = engine::Resources::ReadPicture("Graphics/question_illust_001");
      if (picture) picture->SetDrawnText(std::string());  // the stand-in's text is not what was asked
    }
    if (engine::SpriteDrawer* sprite = quiz->QuestionSprite()) sprite->SetSprite(picture);
    quiz->SetQuizQuestionData(question);
    quiz->SetQuiz();
    m_Gates.emplace_back(quiz);
  }

  // With offset 10, interval 20, goal interval 15 and 3 gates, the last gate is at 50 and the goal
  // at 65.
  if (engine::Transform* goal = m_GoalTransform.Get())
    goal->SetPosition(start.Position() + start.Forward() * (m_GenerateStartOffset + m_ToGoalInterval +
                                                            m_GenerateInterval * float(m_GenerateCount - 1)));
}

}  // namespace game

#pragma once
// The stage layout component, one per game scene (StageGenerator::Instance()).
// It holds the corridor width FloorsWidth (authored, 6 by default, fixed while
// the scene lives and in place from construction on, before any gate is set
// up): the gates divide it among their answers, the answer walls size
// themselves to their share of it, and the layout widens the floor tiles to it
// and puts the side walls at x = -FloorsWidth/2 and x = +FloorsWidth/2.
//
// GenerateStage (after QuizGenerator::GenerateQuiz) adds the stage's length to
// TotalStageLength, lays one floor tile per tile length L along it from the
// floor start S (tile i at S + L x i, reaching L forward), a diamond group on
// the tile after every fifth one, stretches the side wall parts from where they
// stand to the corridor's end (S + L x all tiles), widens the tiles, moves the
// side walls to the edges and the goal to the end of this stage's N tiles,
// S + L x N. Everything follows the floor's own start and tile length (with
// the shipped start equal to L, the goal is at L x (N + 1) and the walls
// (tiles + 1) x L long). SetBackGround installs a copy of the
// scene's sky material tinted ("_Tint") with the stage's background colour.
// Both run once per load of the game scene.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/data/BackGroundColorDataTable.h"
#include "game/data/DiamondPatternData.h"
#include "game/data/DiamondTable.h"
#include "game/data/GameProgressData.h"
#include "game/frame/DebugViewAttribute.h"
#include "game/frame/SingletonComponent.h"
#include "game/stage/Floor.h"
#include "game/stage/QuizGenerator.h"

namespace game {

class StageGenerator : public SingletonComponent<StageGenerator>, public IDebugView {
 public:
  ENGINE_COMPONENT(StageGenerator)
  void CollectDebugView(DebugViewAttribute& view) const override;  // the fields marked for the debug view

  // The corridor's width when nothing else is authored.
  static constexpr float DEFAULT_FLOORS_WIDTH = 6.f;

  void GenerateStage();
  void SetBackGround();

  float FloorsWidth() const { return m_FloorsWidth; }
  void SetFloorsWidth(float width) { m_FloorsWidth = width; }
  float TotalStageLength() const { return m_TotalStageLength; }
  void SetTotalStageLength(float length) { m_TotalStageLength = length; }
  const std::vector<engine::Ref<Floor>>& Floors() const { return m_Floors; }

  // Authoring.
  void SetGameProgressData(GameProgressData* d) { m_GameProgressData.Reset(d); }
  void SetDiamondTemplateData(DiamondPatternData* d) { m_DiamondTemplateData.Reset(d); }
  void SetFloorTemplate(engine::ObjectTemplate* t) { m_FloorTemplate.Reset(t); }
  void SetRightWall(engine::Transform* t) { m_RightWall.Reset(t); }
  void SetLeftWall(engine::Transform* t) { m_LeftWall.Reset(t); }
  void SetGoal(engine::Transform* t) { m_Goal.Reset(t); }
  void SetQuizGenerator(QuizGenerator* q) { m_QuizGenerator.Reset(q); }
  void SetFloorGenerateStartTransform(engine::Transform* t) { m_FloorGenerateStartTransform.Reset(t); }
  void SetFloorsParentTransform(engine::Transform* t) { m_FloorsParentTransform.Reset(t); }
  void SetWallTransformList(std::vector<engine::Ref<engine::Transform>> l) { m_WallTransformList = std::move(l); }

 private:
  engine::Ref<GameProgressData> m_GameProgressData;
  engine::Ref<DiamondPatternData> m_DiamondTemplateData;
  // The tile template; its root carries the Floor component.
  engine::Ref<engine::ObjectTemplate> m_FloorTemplate;
  std::vector<engine::Ref<Floor>> m_Floors;
  float m_FloorsWidth = DEFAULT_FLOORS_WIDTH;
  engine::Ref<engine::Transform> m_RightWall;
  engine::Ref<engine::Transform> m_LeftWall;
  engine::Ref<engine::Transform> m_Goal;
  float m_TotalStageLength = 0.f;
  engine::Ref<QuizGenerator> m_QuizGenerator;
  engine::Ref<engine::Transform> m_FloorGenerateStartTransform;
  engine::Ref<engine::Transform> m_FloorsParentTransform;
  std::vector<engine::Ref<engine::Transform>> m_WallTransformList;
  engine::Ref<BackGroundColorDataTable> m_BackGroundColorDataTable;
  engine::Ref<DiamondTable> m_DiamondTable;
};

}  // namespace game

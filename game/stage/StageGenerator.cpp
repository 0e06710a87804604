/*
 * Builds the corridor around gates that are already placed and tints the sky. GenerateStage turns
 * the gate spacing into a length, the length into a whole number of floor tiles, and then fits
 * walls, tile width and goal to the tiles actually laid. Diamond groups are spawned in the same
 * loop, with the amount looked up by stage and section. SetBackGround works on its own and shares
 * only the stage number with the layout.
 */
#include "game/stage/StageGenerator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SkyAndFog.h"
#include "game/stage/QuizGenerator.h"

namespace game {

void StageGenerator::GenerateStage() {
  const char* missing = !m_QuizGenerator                 ? "no QuizGenerator"
                        : !m_FloorTemplate               ? "no floor tile template"
                        : !m_FloorGenerateStartTransform ? "no floor start point"
                                                         : nullptr;
  if (missing) {
    engine::Engine::ReportMissing(this, std::string(missing) + "; the stage has no corridor");
    return;
  }
  QuizGenerator& quiz = *m_QuizGenerator;
  // The length is added to what m_TotalStageLength already holds, so a preset value lengthens the
  // corridor.
  m_TotalStageLength += quiz.GenerateStartOffset();
  m_TotalStageLength += quiz.GenerateInterval() * float(quiz.GenerateCount() - 1);
  m_TotalStageLength += quiz.ToGoalInterval();

  engine::ObjectTemplate& tileTemplate = *m_FloorTemplate;
  Floor* templateFloor = tileTemplate.Root().Find<Floor>();
  // The template's z scale is taken as the tile length, so the tile part must be one unit long at
  // scale 1. A missing part gives 0, which also keeps the division below from running.
  const float L =
      templateFloor && templateFloor->ScaleTransform() ? templateFloor->ScaleTransform()->LocalScale().z : 0.f;
  // Rounds down to whole tiles: a length of 65 with tiles of 10 gives 6 tiles, and the last 5
  // units stay unpaved.
  const int32_t N = L > 0.f ? int32_t(m_TotalStageLength / L) : 0;
  if (!(L > 0.f)) engine::Log::Warning("Floor tile template has no length; the corridor gets no tiles");

  m_DiamondTable.Reset(engine::Scenes().FindLive<DiamondTable>());
  const int32_t stage = m_GameProgressData ? m_GameProgressData->StageNumber() : 1;
  const glm::vec3 S = m_FloorGenerateStartTransform->Position();
  int32_t section = 0;
  bool warned = false;
  for (int32_t i = 0; i < N; ++i) {
    engine::SceneObject& tile = engine::Spawn(tileTemplate.Root(), m_FloorsParentTransform.Get(),
                                              {S.x, S.y, S.z + L * float(i)}, glm::quat(1.f, 0.f, 0.f, 0.f));
    m_Floors.emplace_back(tile.Find<Floor>());
    // Tiles 0, 5, 10 open sections 0, 1, 2. The section number also moves on when a section gets
    // no diamonds, so later lookups keep their place.
    if (i % 5 != 0) continue;
    int32_t amount = 0;
    try {
      amount = m_DiamondTable ? m_DiamondTable->GetDiamondAmount(stage, section) : 0;
    } catch (const std::out_of_range&) {
      if (!warned)
        engine::Log::Warning("Diamond table: no amount for stage " + std::to_string(stage) + " section " +
                             std::to_string(section) + " (and later ones); those sections get no diamonds");
      warned = true;
    }
    engine::ObjectTemplate* group = nullptr;
    try {
      // An amount of 0 is looked up as well, so the pattern data decides what such a section gets.
      group = m_DiamondTemplateData ? m_DiamondTemplateData->GetDiamondPatternRandom(amount) : nullptr;
    } catch (const std::out_of_range& e) {
      engine::Log::Warning(std::string(e.what()) + "; the section gets no diamonds");
    }
    if (group)  // on the tile after this one
      engine::Spawn(group->Root(), nullptr, {S.x, S.y, S.z + L * float(i + 1)}, glm::quat(1.f, 0.f, 0.f, 0.f));
    ++section;
  }

  // The corridor ends at the far edge of the last tile (every tile reaches L forward
  // from where it stands); the side walls reach from where they stand to there, and
  // the goal stands there.
  const float corridorEnd = S.z + L * float(m_Floors.size());
  for (auto& wallRef : m_WallTransformList)
    if (engine::Transform* wall = wallRef.Get()) {
      const glm::vec3 s = wall->LocalScale();
      // With S.z 10 and 6 tiles of length 10 the end is at 70, so a wall standing at 0 gets z
      // scale 70. The clamp stops a wall beyond the end from getting a negative scale and being
      // mirrored.
      wall->SetLocalScale({s.x, s.y, std::max(0.f, corridorEnd - wall->Position().z)});
    }
  for (auto& floorRef : m_Floors)
    if (Floor* floor = floorRef.Get())
      if (engine::Transform* part = floor->ScaleTransform()) {
        const glm::vec3 s = part->LocalScale();
        part->SetLocalScale({m_FloorsWidth, s.y, s.z});
      }
  if (engine::Transform* right = m_RightWall.Get()) {
    const glm::vec3 P = right->Position();
    right->SetPosition({m_FloorsWidth * 0.5f, P.y, P.z});
    // The left wall takes its height and depth from the right one, and is moved only when a right
    // wall is set.
    if (engine::Transform* left = m_LeftWall.Get()) left->SetPosition({-m_FloorsWidth * 0.5f, P.y, P.z});
  }
  if (engine::Transform* goal = m_Goal.Get()) {
    const glm::vec3 g = goal->Position();
    goal->SetPosition({g.x, g.y, S.z + L * float(N)});
  }
}

void StageGenerator::SetBackGround() {
  m_BackGroundColorDataTable.Reset(engine::Scenes().FindLive<BackGroundColorDataTable>());
  const auto& sky = engine::SkyAndFog::Sky();
  auto copy = sky ? std::make_shared<engine::Material>(*sky)
                  : std::make_shared<engine::Material>("Sky", engine::Material::ShaderKind::Sky);
  // A copy is installed so that the tint does not change the material it was made from, and this
  // happens before the colour check, so the early return leaves the copy untinted.
  engine::SkyAndFog::SetSky(copy);
  const std::vector<glm::vec4>* colors =
      m_BackGroundColorDataTable ? &m_BackGroundColorDataTable->BackGorundColorList() : nullptr;
  if (!colors || colors->empty()) {
    engine::Log::Warning("Colour table has no colour sets; the sky keeps its authored tint");
    return;
  }
  const int32_t stage = m_GameProgressData ? m_GameProgressData->StageNumber() : 1;
  const int32_t n = int32_t(colors->size());
  // Stages past the end of the list start over: with 3 colours, stage 3 gives index 2 and stage 4
  // index 0. Adding n covers stage 0, where the C++ remainder is -1, and gives index 2.
  const int32_t k = ((stage - 1) % n + n) % n;
  copy->SetColor(engine::SkyAndFog::SKY_TINT, (*colors)[size_t(k)]);
}

void StageGenerator::CollectDebugView(DebugViewAttribute& view) const {
  view.Field("m_TotalStageLength", m_TotalStageLength);
}

}  // namespace game

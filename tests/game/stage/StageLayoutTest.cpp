// The corridor, the sky, the side buildings and the goal, on the shipped
// templates with layout values and tables of the tests' own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SkyAndFog.h"
#include "game/stage/BuildingsGenerator.h"
#include "game/stage/Floor.h"
#include "game/stage/Goal.h"
#include "game/stage/QuizGenerator.h"
#include "game/stage/StageFixture.h"
#include "game/stage/StageGenerator.h"
#include "support/TempDir.h"

namespace {

class StageLayoutTest : public stagetest::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    LoadStage(1);
    m_Quiz = game::QuizGenerator::Instance();
    m_Stage = game::StageGenerator::Instance();
    m_Init = Game().FindRoot("GameInit");
  }
  // A fresh StageGenerator copied from the scene's, with the quiz values of the worked example.
  game::StageGenerator& FreshStage(float offset, int32_t gates, std::vector<int32_t> amounts) {
    m_Quiz->SetGenerateStartOffset(offset);
    m_Quiz->SetGenerateInterval(50.f);
    m_Quiz->SetGenerateCount(gates);
    m_Quiz->SetToGoalInterval(30.f);
    game::DiamondDatas d;
    d.DiamondDataList = {game::DiamondData{1, std::move(amounts)}};
    m_Init->Find<game::DiamondTable>()->SetDiamondDatas(d);
    game::StageGenerator copy = *m_Stage;
    copy.SetTotalStageLength(0.f);
    engine::SceneObject& go = Game().CreateObject("StageGenerator2");
    auto& stage = static_cast<game::StageGenerator&>(go.AddCopy(copy));
    m_FloorsBefore = m_Stage->Floors().size();
    return stage;
  }
  std::vector<engine::SceneObject*> RootsNamed(const std::string& prefix) {
    std::vector<engine::SceneObject*> out;
    for (auto* o : Game().RootObjects())
      if (o->Name().rfind(prefix, 0) == 0 && !o->IsDestroyQueued()) out.push_back(o);
    return out;
  }
  game::QuizGenerator* m_Quiz = nullptr;
  game::StageGenerator* m_Stage = nullptr;
  engine::SceneObject* m_Init = nullptr;
  size_t m_FloorsBefore = 0;
};

TEST_F(StageLayoutTest, LengthOneHundredFiftyGivesFifteenTilesThreeSectionsWallsAndGoalAtOneSixty) {
  const size_t groupsBefore = RootsNamed("DiamondGroup").size();
  game::StageGenerator& stage = FreshStage(20.f, 3, {3, 5, 8, 3});
  const size_t oldTiles = stage.Floors().size();  // the copy holds the scene's tiles too
  stage.GenerateStage();
  EXPECT_FLOAT_EQ(stage.TotalStageLength(), 150.f);
  ASSERT_EQ(stage.Floors().size() - oldTiles, 15u);
  const float S = 10.f;  // the shipped floor start
  for (size_t i = 0; i < 15; ++i) {
    const game::Floor& f = *stage.Floors()[oldTiles + i];
    EXPECT_FLOAT_EQ(f.GetTransform().Position().z, S + 10.f * float(i));
    EXPECT_FLOAT_EQ(f.ScaleTransform()->LocalScale().x, 6.f);
  }
  auto groups = RootsNamed("DiamondGroup");
  ASSERT_EQ(groups.size() - groupsBefore, 3u);
  const float zs[] = {S + 10.f, S + 60.f, S + 110.f};
  const size_t sizes[] = {3, 5, 8};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(groups[groupsBefore + k]->GetTransform().Position().z, zs[k]);
    EXPECT_EQ(groups[groupsBefore + k]->Children().size(), sizes[k]);
  }
  // Walls: (all tiles + 1) x 10, the copy's count including the scene's own tiles.
  const float wallLength = float(stage.Floors().size() + 1) * 10.f;
  for (const char* name : {"RightWall", "LeftWall"}) {
    engine::SceneObject* wall = Game().FindRoot(name);
    EXPECT_FLOAT_EQ(wall->GetTransform().FindChild("Part")->LocalScale().z, wallLength);
  }
  EXPECT_FLOAT_EQ(Game().FindRoot("RightWall")->GetTransform().Position().x, 3.f);
  EXPECT_FLOAT_EQ(Game().FindRoot("LeftWall")->GetTransform().Position().x, -3.f);
  EXPECT_FLOAT_EQ(Game().FindRoot("Goal")->GetTransform().Position().z, 160.f);
}

// Goal, side walls and diamonds follow the floor's own start and tile length: the
// corridor of N tiles ends at start + N x length, and that is where the goal stands
// and the walls reach (the shipped layout has start = length = 10, which hides any
// mix-up of the two).
struct FloorShape {
  float Start, Length;
};
class StageLayoutShapeTest : public StageLayoutTest, public testing::WithParamInterface<FloorShape> {};

TEST_P(StageLayoutShapeTest, GoalWallsAndDiamondsFollowTheFloorsStartAndTileLength) {
  const FloorShape c = GetParam();
  auto* tile = Eng().SharedAssets().Find<engine::ObjectTemplate>("FloorTile");
  ASSERT_NE(tile, nullptr);
  engine::Transform* scale = tile->Root().Find<game::Floor>()->ScaleTransform();
  scale->SetLocalScale({scale->LocalScale().x, scale->LocalScale().y, c.Length});
  Game().FindRoot("FloorStartPoint")->GetTransform().SetPosition({0.f, 0.f, c.Start});
  for (const char* name : {"RightWall", "LeftWall"}) {  // one tile before the floor, as the content has it
    engine::Transform& wall = Game().FindRoot(name)->GetTransform();
    wall.SetPosition({wall.Position().x, wall.Position().y, c.Start - c.Length});
  }
  const size_t groupsBefore = RootsNamed("DiamondGroup").size();
  game::StageGenerator& stage = FreshStage(20.f, 3, {3, 5, 8, 3});
  const size_t oldTiles = stage.Floors().size();  // the copy holds the scene's tiles too
  stage.GenerateStage();
  const size_t n = stage.Floors().size() - oldTiles;
  ASSERT_EQ(n, size_t(150.f / c.Length));
  EXPECT_FLOAT_EQ(stage.Floors()[oldTiles]->GetTransform().Position().z, c.Start);
  const float lastTileEnd = stage.Floors().back()->GetTransform().Position().z + c.Length;
  EXPECT_FLOAT_EQ(Game().FindRoot("Goal")->GetTransform().Position().z, lastTileEnd) << "the goal ends the corridor";
  // The walls reach as far as all the tiles the generator holds would from the floor
  // start (one call: the corridor's end).
  const float wallEnd = c.Start + c.Length * float(stage.Floors().size());
  for (const char* name : {"RightWall", "LeftWall"}) {
    const engine::Transform& part = *Game().FindRoot(name)->GetTransform().FindChild("Part");
    EXPECT_FLOAT_EQ(part.Position().z + part.LocalScale().z, wallEnd) << name;
  }
  const auto groups = RootsNamed("DiamondGroup");
  ASSERT_EQ(groups.size() - groupsBefore, (n + 4) / 5);
  for (size_t k = groupsBefore; k < groups.size(); ++k) {
    // A group stands at the start of the tile after every fifth one.
    const float onTile = (groups[k]->GetTransform().Position().z - c.Start) / c.Length;
    EXPECT_FLOAT_EQ(onTile, float(5 * (k - groupsBefore) + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, StageLayoutShapeTest,
                         testing::Values(FloorShape{30.f, 10.f}, FloorShape{10.f, 8.f}, FloorShape{-5.f, 12.5f}));

TEST_F(StageLayoutTest, TruncatedLengthAndShortDiamondListSurvive) {
  game::StageGenerator& stage = FreshStage(19.9f, 3, {0});
  const size_t groupsBefore = RootsNamed("DiamondGroup").size();
  const size_t oldTiles = stage.Floors().size();
  stage.GenerateStage();
  EXPECT_EQ(stage.Floors().size() - oldTiles, 14u);
  EXPECT_FLOAT_EQ(Game().FindRoot("Goal")->GetTransform().Position().z, 150.f);
  EXPECT_EQ(RootsNamed("DiamondGroup").size(), groupsBefore);
  EXPECT_EQ(Logs().CountContaining("Diamond table: no amount for stage 1 section 1"), 1);
}

TEST_F(StageLayoutTest, SkyIsACopyTintedByStageModuloTheColourList) {
  auto* colors = m_Init->Find<game::BackGroundColorDataTable>();
  colors->SetBackGorundColorList({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}});
  auto shared = engine::SkyAndFog::Sky();
  const glm::vec4 authored = shared->GetColor(engine::SkyAndFog::SKY_TINT);
  auto& progress = Eng().SharedAssets().Get<game::GameProgressData>("GameProgressData");
  for (auto [stage, expect] : std::vector<std::pair<int, glm::vec4>>{{5, {1, 0, 0, 1}}, {6, {0, 1, 0, 1}}}) {
    progress.SetStageNumber(stage);
    engine::SkyAndFog::SetSky(shared);
    m_Stage->SetBackGround();
    EXPECT_NE(engine::SkyAndFog::Sky(), shared);
    EXPECT_EQ(engine::SkyAndFog::Sky()->GetColor(engine::SkyAndFog::SKY_TINT), expect);
  }
  EXPECT_EQ(shared->GetColor(engine::SkyAndFog::SKY_TINT), authored) << "the shared sky never changes";
  colors->SetBackGorundColorList({});
  m_Stage->SetBackGround();
  EXPECT_EQ(Logs().CountContaining("Colour table has no colour sets"), 1);
}

// Each stage tints the side buildings and the fog with its own entry of the colour
// table (the stage number modulo the list), and the scene's fog follows the fog
// material.
TEST_F(StageLayoutTest, BuildingsAndFogTakeTheStagesColours) {
  const size_t n = m_Init->Find<game::BackGroundColorDataTable>()->BackGorundColorList().size();
  ASSERT_GE(n, 2u);
  for (int32_t stage : {1, 2, int32_t(n) + 2}) {
    SCOPED_TRACE(stage);
    LoadStage(stage);
    Frames(1);
    const auto* colors = Game().FindRoot("GameInit")->Find<game::BackGroundColorDataTable>();
    ASSERT_GE(colors->BuildingColorList().size(), n);
    ASSERT_GE(colors->FogColorList().size(), n);
    const size_t k = size_t(stage - 1) % n;
    auto* buildings = Eng().Scenes().FindLive<game::BuildingsGenerator>();
    ASSERT_NE(buildings, nullptr);
    ASSERT_FALSE(buildings->RightGeneratedBuildings().empty());
    for (const auto* row : {&buildings->RightGeneratedBuildings(), &buildings->LeftGeneratedBuildings()}) {
      const auto* building = row->front().Get();
      ASSERT_NE(building, nullptr);
      EXPECT_EQ(building->MaterialIn(0)->Color(), colors->BuildingColorList()[k]);
    }
    EXPECT_EQ(glm::vec3(engine::SkyAndFog::FogTint()), glm::vec3(colors->FogColorList()[k]));
  }
}

// Rows of 10-deep buildings with a gap of 2 along a 100-long stage.
TEST_F(StageLayoutTest, BuildingRowsCoverTheStagePlusTwentyAndTheLeftRowStartsOneGapLater) {
  struct Case {
    float Depth;
    size_t Count;
  };
  for (const Case c : {Case{10.f, 10}, Case{120.f, 0}}) {
    auto& tmpl = Eng().SharedAssets().Add<engine::ObjectTemplate>("TestBlock", "TestBlock");
    tmpl.Root().Add<engine::MeshHolder>().SetMesh(
        std::make_shared<engine::Mesh>(engine::Primitives::Box({4.f, 6.f, c.Depth}), "TestBlock"));
    tmpl.Root().Add<engine::MeshDrawer>();
    engine::SceneObject& host = Game().CreateObject("TestBuildings");
    engine::SceneObject& right = Game().CreateObject("R", &host);
    right.GetTransform().SetPosition({5.f, 0.5f, -7.f});
    engine::SceneObject& left = Game().CreateObject("L", &host);
    left.GetTransform().SetPosition({-5.f, 0.5f, -7.f});
    game::StageGenerator& stage = FreshStage(0.f, 0, {});
    stage.SetTotalStageLength(100.f);
    auto& b = host.Add<game::BuildingsGenerator>();
    b.SetGenerateInterval(2.f);
    b.SetBuildingList({engine::Ref<engine::ObjectTemplate>(&tmpl)});
    b.SetRightBuildingsParent(&right.GetTransform());
    b.SetLeftBuildingsParent(&left.GetTransform());
    b.SetStageGenerator(&stage);
    b.GenerateBuildings();
    ASSERT_EQ(b.RightGeneratedBuildings().size(), c.Count);
    ASSERT_EQ(b.LeftGeneratedBuildings().size(), c.Count);
    if (c.Count == 0) continue;
    const auto& r0 = *b.RightGeneratedBuildings().front();
    EXPECT_FLOAT_EQ(r0.GetBounds().Min().z, -7.f);
    EXPECT_FLOAT_EQ(b.RightGeneratedBuildings().back()->GetBounds().Max().z, -7.f + 118.f);
    EXPECT_FLOAT_EQ(b.LeftGeneratedBuildings().front()->GetBounds().Min().z, -7.f + 2.f);
    EXPECT_FLOAT_EQ(b.LeftGeneratedBuildings().back()->GetBounds().Max().z, -7.f + 120.f);
    EXPECT_FLOAT_EQ(r0.GetBounds().Min().x, 5.f) << "right row reaches outwards from its anchor";
    EXPECT_FLOAT_EQ(b.LeftGeneratedBuildings().front()->GetBounds().Max().x, -5.f);
    EXPECT_FLOAT_EQ(r0.GetTransform().Position().y, 0.5f);
    EXPECT_EQ(r0.Owner().Layer(), engine::Layers::LayerIndex("Building"));
    EXPECT_FALSE(r0.ReceivesShadows());
    // The 11th of each row was made, measured and destroyed.
    Frames(1);
    EXPECT_EQ(right.Children().size(), 10u);
    EXPECT_EQ(left.Children().size(), 10u);
  }
}

// Whether the segment from a to b passes through the box (slab test).
bool SegmentHitsBox(glm::vec3 a, glm::vec3 b, const engine::Bounds& box) {
  float t0 = 0.f, t1 = 1.f;
  for (int k = 0; k < 3; ++k) {
    const float d = b[k] - a[k];
    if (std::abs(d) < 1e-9f) {
      if (a[k] < box.Min()[k] || a[k] > box.Max()[k]) return false;
      continue;
    }
    float n = (box.Min()[k] - a[k]) / d, f = (box.Max()[k] - a[k]) / d;
    if (n > f) std::swap(n, f);
    t0 = std::max(t0, n);
    t1 = std::min(t1, f);
    if (t0 > t1) return false;
  }
  return true;
}

// The triangles of an object's mesh in world space, flattened onto x, y.
std::vector<std::array<glm::vec2, 3>> FlatTriangles(const engine::SceneObject& o) {
  std::vector<std::array<glm::vec2, 3>> out;
  const auto* holder = o.Find<engine::MeshHolder>();
  if (!holder || !holder->SharedMesh()) return out;
  const engine::MeshData& m = holder->SharedMesh()->Data();
  const glm::mat4 model = o.GetTransform().LocalToWorldMatrix();
  for (size_t i = 0; i + 2 < m.Indices.size(); i += 3) {
    std::array<glm::vec2, 3> t;
    for (size_t k = 0; k < 3; ++k) t[k] = glm::vec2(model * glm::vec4(m.Positions[m.Indices[i + k]], 1.f));
    out.push_back(t);
  }
  return out;
}

bool Inside(const std::array<glm::vec2, 3>& t, glm::vec2 p) {
  const auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  const float d0 = cross(t[0], t[1], p), d1 = cross(t[1], t[2], p), d2 = cross(t[2], t[0], p);
  return (d0 >= -1e-6f && d1 >= -1e-6f && d2 >= -1e-6f) || (d0 <= 1e-6f && d1 <= 1e-6f && d2 <= 1e-6f);
}

// The shipped stage's rows: every point of a building's front, and of its
// windows, that a camera in the corridor (up to the bird's-eye view's height,
// as far back as the fog's end, looking ahead with up to 45 degrees to the
// side: a landscape window) sees past the building before it is drawn on a
// layer that camera shows (a camera at the follow camera's height leaves out
// "HighView"), and some fronts are cut all the same.
TEST_F(StageLayoutTest, CutBuildingFrontsKeepEverythingACameraInTheCorridorSees) {
  auto* buildings = Game().FindRoot("Buildings")->Find<game::BuildingsGenerator>();
  ASSERT_NE(buildings, nullptr);
  constexpr float SIGHT = 1.f, CORRIDOR_HALF = 3.f, FOLLOW_HEIGHT = 6.f;
  const int32_t highView = engine::Layers::LayerIndex("HighView");
  int32_t cut = 0, checked = 0, windowsChecked = 0;
  for (const auto* row : {&buildings->RightGeneratedBuildings(), &buildings->LeftGeneratedBuildings()}) {
    ASSERT_GT(row->size(), 4u);
    for (size_t i = 1; i < row->size(); ++i) {
      const engine::SceneObject& building = (*row)[i]->Owner();
      const engine::Bounds body = (*row)[i]->GetBounds(), before = (*row)[i - 1]->GetBounds();
      // What is drawn, and whether only high cameras draw it.
      std::vector<std::pair<engine::Bounds, bool>> pieces;
      std::vector<std::pair<std::array<glm::vec2, 3>, bool>> panes;
      float area = 0.f;
      for (const engine::SceneObject* child : building.Children()) {
        if (!child->IsOnInTree()) continue;
        const bool high = child->Layer() == highView;
        if (child->Name() == "Front") {
          pieces.emplace_back(child->Find<engine::MeshDrawer>()->GetBounds(), high);
          if (!high) area += pieces.back().first.Size().x * pieces.back().first.Size().y;
        }
        if (child->Name() == "FrontWindows")
          for (const auto& t : FlatTriangles(*child)) panes.emplace_back(t, high);
      }
      ASSERT_FALSE(pieces.empty());
      if (area < body.Size().x * body.Size().y * 0.99f) ++cut;
      // The windows the building's kind has on its front, where this building stands.
      auto* tmpl = Eng().SharedAssets().Find<engine::ObjectTemplate>(building.Name());
      ASSERT_NE(tmpl, nullptr) << building.Name();
      std::vector<std::array<glm::vec2, 3>> authored;
      for (engine::SceneObject* child : tmpl->Root().Children())
        if (child->Name() == "FrontWindows") {
          const glm::vec2 shift(building.GetTransform().Position());
          for (auto t : FlatTriangles(*child)) {
            for (glm::vec2& v : t) v = v * glm::vec2(building.GetTransform().LocalScale()) + shift;
            authored.push_back(t);
          }
        }
      const float zFront = body.Min().z;
      // Points over the whole front, just past the neighbour's roof and outer
      // side, and the middle of every window triangle.
      std::vector<float> xs, ys;
      for (int k = 0; k < 16; ++k) {
        xs.push_back(glm::mix(body.Min().x, body.Max().x, (float(k) + 0.5f) / 16.f));
        ys.push_back(glm::mix(body.Min().y, body.Max().y, (float(k) + 0.5f) / 16.f));
      }
      for (float d : {0.05f, 0.3f, 0.7f}) {
        ys.push_back(before.Max().y + d);
        xs.push_back(before.Max().x + d);
        xs.push_back(before.Min().x - d);
      }
      std::vector<glm::vec2> points;
      for (float x : xs)
        for (float y : ys) points.emplace_back(x, y);
      for (const auto& t : authored) points.push_back((t[0] + t[1] + t[2]) / 3.f);
      for (float cx = -CORRIDOR_HALF; cx <= CORRIDOR_HALF; cx += 1.5f)
        for (float cy : {1.f, 3.5f, 6.f, 10.f, 13.f})
          for (float back = 0.5f; back < 160.f; back *= 1.25f) {
            const glm::vec3 eye(cx, cy, zFront - back);
            const bool seesHigh = cy > FOLLOW_HEIGHT;
            for (const glm::vec2 q : points) {
              const glm::vec3 p(q, zFront);
              if (q.x <= body.Min().x || q.x >= body.Max().x || q.y >= body.Max().y) continue;
              if (std::abs(p.x - eye.x) > SIGHT * back || SegmentHitsBox(eye, p, before)) continue;
              ++checked;
              bool drawn = false;
              for (const auto& [b, high] : pieces)
                drawn |= (!high || seesHigh) && p.x >= b.Min().x - 1e-3f && p.x <= b.Max().x + 1e-3f &&
                         p.y >= b.Min().y - 1e-3f && p.y <= b.Max().y + 1e-3f;
              ASSERT_TRUE(drawn) << "building " << i << " front point (" << p.x << ", " << p.y << ") seen from ("
                                 << eye.x << ", " << eye.y << ", " << eye.z << ") is not drawn";
              if (std::none_of(authored.begin(), authored.end(), [&](const auto& t) { return Inside(t, q); })) continue;
              ++windowsChecked;
              bool pane = false;
              for (const auto& [t, high] : panes) pane |= (!high || seesHigh) && Inside(t, q);
              ASSERT_TRUE(pane) << "building " << i << " window at (" << p.x << ", " << p.y << ") seen from (" << eye.x
                                << ", " << eye.y << ", " << eye.z << ") is not drawn";
            }
          }
    }
  }
  EXPECT_GT(checked, 0);
  EXPECT_GT(windowsChecked, 0);
  EXPECT_GT(cut, 0) << "no front was cut";
  // The cameras the game has: the follow camera (below FOLLOW_HEIGHT) leaves
  // "HighView" out, the bird's-eye one shows it.
  const uint32_t highBit = 1u << uint32_t(highView);
  engine::SceneObject *follow = nullptr, *bird = nullptr;
  for (engine::Scene* scene : Eng().Scenes().LoadedScenes()) {
    if (!follow) follow = scene->FindRoot("FollowCamera");
    if (!bird) bird = scene->FindRoot("BirdViewCamera");
  }
  ASSERT_TRUE(follow && bird);
  EXPECT_LT(follow->GetTransform().Position().y, FOLLOW_HEIGHT);
  EXPECT_EQ(follow->Find<engine::Camera>()->VisibleLayers() & highBit, 0u);
  EXPECT_NE(bird->Find<engine::Camera>()->VisibleLayers() & highBit, 0u);
}

// The floor, the building bodies and the ground cover most of the screen and
// stand behind everything else (the runner, the gates, the walls, the stripes
// on the floor, the windows on the facades): drawn after all of it, only the
// part of them that shows is shaded.
TEST_F(StageLayoutTest, TheFloorAndTheFacadesAreDrawnAfterWhatStandsBeforeThem) {
  Frames(5);
  engine::RenderQueue queue;
  queue.Build({540, 960});
  const engine::CameraPass* pass = nullptr;
  for (const engine::CameraPass& p : queue.Passes())
    if (p.Source && p.Source->Owner().Name() == "FollowCamera") pass = &p;
  ASSERT_NE(pass, nullptr);
  const auto behind = [](const engine::MeshBatch& b) {
    const std::string& n = b.DrawnMaterial->Name();
    return n == "Floor" || n == "Building" || n == "Ground";
  };
  std::vector<std::string> order;
  for (const engine::MeshBatch& b : pass->Opaque) order.push_back(b.DrawnMaterial->Name());
  for (const char* wanted : {"Floor", "Building", "FloorStripe", "BuildingWindow", "SideWall"})
    EXPECT_NE(std::find(order.begin(), order.end(), wanted), order.end()) << wanted << " is not drawn";
  const auto firstBehind = std::find_if(pass->Opaque.begin(), pass->Opaque.end(), behind);
  for (auto it = firstBehind; it != pass->Opaque.end(); ++it)
    EXPECT_TRUE(behind(*it)) << it->DrawnMaterial->Name() << " is drawn after the floor or a facade";
}

TEST_F(StageLayoutTest, GoalRaisesOnceForThePlayerOnly) {
  testsupport::CallLog goals;
  Scene<game::StageEvents>().OnGoal.Subscribe(goals.Note<game::Action>("goal"));
  const float z = Game().FindRoot("Goal")->GetTransform().Position().z;
  engine::SceneObject& other = Game().CreateObject("Other");
  other.Add<engine::BoxCollider>();
  auto& body = other.Add<engine::PhysicsBody>();
  body.SetIsKinematic(true);
  other.GetTransform().SetPosition({0.f, 0.f, z});
  Frames(2);
  EXPECT_EQ(goals.Count("goal"), 0);
  MakeRunner({0.f, 0.f, z - 3.f});
  RunTo({0.f, 0.f, z + 2.f});
  RunTo({0.f, 0.f, z - 3.f});
  RunTo({0.f, 0.f, z + 2.f});
  EXPECT_EQ(goals.Count("goal"), 1);
  Scene<game::StageEvents>().OnGoal.Unsubscribe(goals.Note<game::Action>("goal"));
}

}  // namespace

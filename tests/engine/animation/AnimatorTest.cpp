// The Animator on a two-bone arm with hand-made clips, and the runner's
// authored content loaded from content/.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedModel.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The angle is in degrees and turns by the right-hand rule: at 90 the offset (0, -0.3, 0) becomes
// (0, 0, -0.3). The expected positions further down depend on this sign.
glm::quat AboutX(float deg) { return glm::angleAxis(glm::radians(deg), glm::vec3(1, 0, 0)); }
// Takes the turn that leads from a to b and returns its angle in degrees. Normalising first keeps
// rounding from pushing w outside the range the angle is computed from. A quaternion and its
// negative are the same rotation but read as about 360 here, so expected values must be on the
// same side as the pose.
float AngleDeg(glm::quat a, glm::quat b) { return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b))); }

// Each bone gives its parent's index and its offset from that parent, so the elbow rests at height
// 1 - 0.3 = 0.7 and the hand at 0.45. Rotations are written w first, so {1, 0, 0, 0} is no turn.
std::shared_ptr<const Skeleton> Arm(bool withHand = false) {
  std::vector<Bone> bones{{"Root", -1, {0, 1, 0}, {1, 0, 0, 0}}, {"Elbow", 0, {0, -0.3f, 0}, {1, 0, 0, 0}}};
  // The hand goes last so that the root stays at index 0 and the elbow at 1, the indices the tests
  // read.
  if (withHand) bones.push_back({"Hand", 1, {0, -0.25f, 0}, {1, 0, 0, 0}});
  return std::make_shared<const Skeleton>(withHand ? "ArmWithHand" : "Arm", bones);
}

// "Bend": the elbow from 0° to 90° about x over 1 s. "Hold": the elbow at 90° about
// x, one-shot. "Walk": the root travels 1 unit along z per 0.5 s loop.
std::shared_ptr<const AnimationStateTable> Controller() {
  using C = AnimationClip;
  // A track holds a bone name, its rotation keys and its position keys; an empty list leaves that
  // channel alone. The elbow turns 90° per second, so 0.4 s gives 36°.
  auto bend = std::make_shared<const C>("Bend", 1.f,
                                        std::vector<C::Track>{{"Elbow", {{0.f, AboutX(0)}, {1.f, AboutX(90)}}, {}}});
  // Same bend in half the time, with the last key on the clip's end at 0.5 s.
  auto hold = std::make_shared<const C>("Hold", 0.5f,
                                        std::vector<C::Track>{{"Elbow", {{0.f, AboutX(0)}, {0.5f, AboutX(90)}}, {}}});
  // The keys repeat the root's bind height of 1 because they are whole local positions, not
  // offsets from the bind pose.
  auto walk = std::make_shared<const C>("Walk", 0.5f,
                                        std::vector<C::Track>{{"Root", {}, {{0.f, {0, 1, 0}}, {0.5f, {0, 1, 1}}}}});
  // Each state is a name, a clip, whether it loops and its own speed. FastBend shares Bend's clip
  // at speed 2, so a difference between the two can only come from the state.
  return std::make_shared<const AnimationStateTable>(std::vector<AnimationState>{{"Bend", bend, true, 1.f},
                                                                                 {"Hold", hold, false, 1.f},
                                                                                 {"Walk", walk, true, 1.f},
                                                                                 {"FastBend", bend, true, 2.f}},
                                                     "Bend");
}

// An animator on an object in a live scene, given the two-bone arm and the controller above. Most
// tests move its clock by hand through Advance, so times are exact and no frame loop is involved;
// they then compare the local pose, indexed by bone, with angles worked out from the clips.
class AnimatorTest : public ::testing::Test {
 protected:
  // The scene has to be registered before it can be loaded, and loaded before there is an active
  // scene to create the object in.
  AnimatorTest() {
    engine.Scenes().Register("Test", [](Scene&) {});
    engine.Scenes().LoadNow("Test");
    SceneObject& go = engine.Scenes().ActiveScene()->CreateObject("Model");
    anim = &go.Add<Animator>();
    anim->SetSkeleton(Arm());
    anim->SetStateTable(Controller());
  }
  // The elbow's rotation relative to the root, not to the model.
  glm::quat Elbow() const { return anim->LocalPose()[1].Rotation; }

  Engine engine;
  // Points at the component held by the scene object; the fixture does not own it.
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, CrossFadeBlendsLinearlyOverFixedSeconds) {
  anim->Play("Hold");
  anim->Advance(0.5f);  // Hold at its last key: 90°
  anim->CrossFade("Bend", 0.4f);
  const float expectedWeight[] = {0.25f, 0.5f, 0.75f};
  for (float w : expectedWeight) {
    anim->Advance(0.1f);
    ASSERT_TRUE(anim->IsCrossFading());
    EXPECT_NEAR(anim->TransitionWeight(), w, 1e-5f);
    // Hold stays at 90°, Bend has reached 10°·(steps): blend of the two.
    float bendDeg = 90.f * (w * 0.4f);
    // At weight 0.25 Bend has run 0.1 s and stands at 9°, so the blend is 90 - 0.25 * 81 = 69.75°.
    glm::quat expected = glm::slerp(AboutX(90), AboutX(bendDeg), w);
    EXPECT_NEAR(AngleDeg(Elbow(), expected), 0.f, 0.05f) << "weight " << w;
  }
  // The fourth step completes the 0.4 s. Bend is left alone at 0.4 s of its clip, which is 36°:
  // its clock ran from the start of the fade, not from its end.
  anim->Advance(0.1f);
  EXPECT_FALSE(anim->IsCrossFading());
  EXPECT_EQ(anim->TransitionWeight(), 1.f);
  EXPECT_NEAR(AngleDeg(Elbow(), AboutX(36)), 0.f, 0.05f);
}

// Positions blend like rotations: source weighted 1 − w, target w. "Slide" moves
// the root 1 unit and the elbow 2 units along z per second; "Still" keeps the
// bind pose (z 0).
TEST_F(AnimatorTest, CrossFadeBlendsBoneAndRootPositionsWithTheSameWeights) {
  using C = AnimationClip;
  // Two seconds long so that the 0.8 s reached in this test stays clear of the loop's wrap.
  auto slide =
      std::make_shared<const C>("Slide", 2.f,
                                std::vector<C::Track>{{"Root", {}, {{0.f, {0, 1, 0}}, {2.f, {0, 1, 2}}}},
                                                      {"Elbow", {}, {{0.f, {0, -0.3f, 0}}, {2.f, {0, -0.3f, 4}}}}});
  auto still = std::make_shared<const C>("Still", 1.f, std::vector<C::Track>{});
  anim->SetStateTable(std::make_shared<const AnimationStateTable>(
      std::vector<AnimationState>{{"Slide", slide, true, 1.f}, {"Still", still, true, 1.f}}, "Slide"));
  anim->Play("Slide");
  anim->Advance(0.5f);
  anim->CrossFade("Still", 0.4f);
  struct Step {
    float weight, slideTime;
  };
  // The source keeps playing while it fades out: slideTime is the 0.5 s before the fade plus the
  // steps since. At weight 0.25 the root is at 0.6 * 0.75 = 0.45 and the elbow at 1.2 * 0.75 =
  // 0.9.
  for (const Step& s : {Step{0.25f, 0.6f}, Step{0.5f, 0.7f}, Step{0.75f, 0.8f}}) {
    anim->Advance(0.1f);
    ASSERT_NEAR(anim->TransitionWeight(), s.weight, 1e-5f);
    const float keep = 1.f - s.weight;
    EXPECT_NEAR(anim->LocalPose()[0].Position.z, s.slideTime * keep, 1e-4f) << "root at weight " << s.weight;
    EXPECT_NEAR(anim->LocalPose()[1].Position.z, 2.f * s.slideTime * keep, 1e-4f) << "elbow at weight " << s.weight;
    // Both states hold the elbow at y -0.3, so a blend whose weights did not add up to 1 would
    // show here.
    EXPECT_NEAR(anim->LocalPose()[1].Position.y, -0.3f, 1e-5f);
  }
}

TEST_F(AnimatorTest, StateNamesDuringAndAfterCrossFade) {
  anim->Play("Bend");
  anim->CrossFade("Hold", 0.1f);
  anim->Advance(0.05f);
  // Until a fade ends, the current state is the one being left and the next state is the one being
  // entered.
  EXPECT_TRUE(anim->CurrentState().HasName("Bend"));
  EXPECT_FALSE(anim->CurrentState().HasName("Hold"));
  EXPECT_TRUE(anim->NextState().HasName("Hold"));
  // A new fade during the fade goes on from its target: Hold becomes the source.
  anim->CrossFade("Walk", 0.1f);
  EXPECT_TRUE(anim->CurrentState().HasName("Hold"));
  EXPECT_TRUE(anim->NextState().HasName("Walk"));
  EXPECT_NEAR(anim->CurrentState().NormalizedTime, 0.1f, 1e-5f);  // 0.05 s of 0.5 s
  anim->Advance(0.1f);
  EXPECT_TRUE(anim->CurrentState().HasName("Walk"));
  EXPECT_TRUE(anim->NextState().Name.empty());
  // With no next state the name is empty, yet asking for an empty name must not count as a match.
  EXPECT_FALSE(anim->NextState().HasName(""));
}

// Normalised time is seconds * state speed * controller speed / clip length and is not wrapped:
// Hold gives 1.25 / 0.5 = 2.5. Only the pose wraps or stops at the end.
TEST_F(AnimatorTest, NormalisedTimeKeepsGrowing) {
  struct Case {
    const char* state;
    float controllerSpeed;
    float seconds;
    float normalised;
    float elbowDeg;  // pose at the end
  };
  const Case cases[] = {
      {"Bend", 1.f, 2.25f, 2.25f, 22.5f},  // loops: the pose wraps
      {"Hold", 1.f, 1.25f, 2.5f, 90.f},    // one-shot: the pose holds the end
      {"FastBend", 1.f, 0.5f, 1.f, 0.f},   // state speed 2
      {"Bend", 0.5f, 1.f, 0.5f, 45.f},     // controller speed 0.5
  };
  for (const Case& c : cases) {
    // The speed stays on the animator from case to case, so each case sets its own; Play then
    // starts the state from zero.
    anim->SetSpeed(c.controllerSpeed);
    anim->Play(c.state);
    for (int i = 0; i < 10; ++i) anim->Advance(c.seconds / 10.f);
    auto info = anim->CurrentState();
    EXPECT_NEAR(info.NormalizedTime, c.normalised, 1e-4f) << c.state;
    EXPECT_NEAR(AngleDeg(Elbow(), AboutX(c.elbowDeg)), 0.f, 0.1f) << c.state;
  }
}

TEST_F(AnimatorTest, FadeIntoPlayingStateRestartsIt) {
  anim->Play("Hold");
  anim->Advance(0.4f);
  anim->CrossFade("Hold", 0.1f);
  EXPECT_NEAR(anim->NextState().NormalizedTime, 0.f, 1e-6f);
  anim->Advance(0.1f);
  // 0.1 s of a 0.5 s clip. Had Hold carried on from 0.4 s instead of restarting, this would read
  // 1.
  EXPECT_NEAR(anim->CurrentState().NormalizedTime, 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownStateWarnsAndChangesNothing) {
  LogCapture log;
  anim->Play("Bend");
  anim->Advance(0.3f);
  anim->CrossFade("MAX", 0.1f);
  EXPECT_EQ(log.CountContaining("\"MAX\" not found"), 1);
  EXPECT_TRUE(anim->CurrentState().HasName("Bend"));
  EXPECT_FALSE(anim->IsCrossFading());
  // The 0.3 s already played must survive the refused fade.
  EXPECT_NEAR(anim->CurrentState().NormalizedTime, 0.3f, 1e-5f);
}

TEST_F(AnimatorTest, SkeletonExchangeKeepsStateAndRebuildsPose) {
  anim->Play("Bend");
  anim->Advance(0.5f);
  anim->SetSkeleton(Arm(true));
  EXPECT_TRUE(anim->CurrentState().HasName("Bend"));
  EXPECT_NEAR(anim->CurrentState().NormalizedTime, 0.5f, 1e-5f);
  // Read without an Advance in between: the exchange itself must rebuild the pose and the matrices
  // for three bones.
  ASSERT_EQ(anim->LocalPose().size(), 3u);
  ASSERT_EQ(anim->BoneModelMatrices().size(), 3u);
  EXPECT_NEAR(AngleDeg(Elbow(), AboutX(45)), 0.f, 0.05f);  // tracks found by name
  // The hand hangs 0.25 below the elbow, turned with it by 45° about x.
  glm::vec3 hand = glm::vec3(anim->BoneModelMatrices()[2][3]);
  // 0.7 is the elbow's height; the hand's offset turned by 45° gives y = 0.7 - 0.177 = 0.523 and z
  // = -0.177.
  EXPECT_NEAR(hand.y, 0.7f - 0.25f * std::cos(glm::radians(45.f)), 1e-4f);
  EXPECT_NEAR(hand.z, -0.25f * std::sin(glm::radians(45.f)), 1e-4f);
  anim->Advance(0.1f);
  EXPECT_NEAR(anim->CurrentState().NormalizedTime, 0.6f, 1e-5f);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhenOn) {
  Transform& t = anim->GetTransform();
  anim->Play("Walk");
  anim->Advance(0.25f);
  EXPECT_EQ(t.Position(), glm::vec3(0.f));
  EXPECT_NEAR(anim->LocalPose()[0].Position.z, 0.5f, 1e-5f);  // off: the pose carries it

  anim->SetRootMotion(true);
  t.SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));  // facing +x
  // The clip already stands at 0.25 s, so these steps cross the loop's end several times. Each
  // crossing has to add the rest of the loop's travel; taking the plain difference of root
  // positions would throw the object back by 1.
  for (int i = 0; i < 5; ++i) anim->Advance(0.25f);                       // 1.25 s: 2.5 loops of 1 unit each
  // The clip travels along z, but the object is turned towards +x, so the motion must follow the
  // object's rotation.
  EXPECT_NEAR(t.Position().x, 2.5f, 1e-3f);
  EXPECT_NEAR(t.Position().z, 0.f, 1e-3f);
  EXPECT_NEAR(anim->LocalPose()[0].Position.z, 0.f, 1e-6f);  // on: the root stays over the object
}

TEST_F(AnimatorTest, DrivenByTheEngineFrame) {
  anim->Play("Bend");
  for (int i = 0; i < 10; ++i) engine.Step(0.05f);
  EXPECT_NEAR(anim->CurrentState().NormalizedTime, 0.5f, 1e-4f);
  // The object stands at the origin, so the root's world height is its bind height.
  glm::mat4 world = anim->BoneWorldMatrices()[0];
  EXPECT_NEAR(world[3].y, 1.f, 1e-5f);
}

TEST_F(AnimatorTest, WeightedPartBendsWithItsBones) {
  // A strip down the arm: the top vertex on the root, the bottom on the elbow,
  // the middle shared half and half.
  ModelPart part;
  part.Name = "Sleeve";
  part.Mesh.Positions = {{0, 1, 0}, {0, 0.7f, 0}, {0, 0.4f, 0}};
  part.Mesh.Normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  part.Mesh.Indices = {0, 1, 2};
  // Joints are bone indices, four per vertex. Spare slots name bone 0 with weight 0 and add
  // nothing.
  part.Joints = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}};
  part.Weights = {{1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}};
  anim->Play("Hold");
  anim->Advance(0.5f);  // elbow at 90° about x
  MeshData out;
  SkinnedModel::SkinPart(part, anim->SkinningMatrices(), out);
  // Hold has no track for the root, so a vertex bound only to it must not move.
  EXPECT_NEAR(glm::distance(out.Positions[0], glm::vec3(0, 1, 0)), 0.f, 1e-5f);
  // The elbow sits at y 0.7; the bottom vertex 0.3 below it turns to point along -z.
  EXPECT_NEAR(glm::distance(out.Positions[2], glm::vec3(0, 0.7f, -0.3f)), 0.f, 1e-4f);
  // This vertex lies on the elbow's pivot, which both bones leave in place, so the half and half
  // blend does too.
  EXPECT_NEAR(glm::distance(out.Positions[1], glm::vec3(0, 0.7f, 0)), 0.f, 1e-4f);  // the joint itself
  EXPECT_NEAR(glm::distance(out.Normals[2], glm::vec3(0, -1, 0)), 0.f, 1e-4f);
  // Two weight entries for three vertices: mismatched arrays must be refused, not read past their
  // end.
  part.Weights.pop_back();
  EXPECT_THROW(SkinnedModel::SkinPart(part, anim->SkinningMatrices(), out), std::invalid_argument);
}

TEST(AnimationContentTest, RunnerControllerHoldsTheGameStates) {
  auto controller = AnimationStateTable::Load(QR_TEST_CONTENT_DIR "/Animations/RunnerController.json");
  for (const char* s : {"Idle", "MoveForward", "Dead", "Parkour_Left", "Parkour_Right", "Victory"})
    EXPECT_GE(controller->FindState(s), 0) << s;
  EXPECT_TRUE(controller->States()[static_cast<size_t>(controller->FindState("Victory"))].Loop);  // the dance loops
  EXPECT_TRUE(controller->States()[static_cast<size_t>(controller->FindState("MoveForward"))].Loop);
  auto model = SkinnedModel::Load(QR_TEST_CONTENT_DIR "/Characters/Runner.json");
  const Skeleton& sk = *model->GetSkeleton();
  EXPECT_GE(sk.FindBone("LeftUpperLeg"), 0);
  EXPECT_FALSE(model->Parts().empty());
  for (auto& part : model->Parts()) {
    EXPECT_TRUE(part.Mesh.IsValid()) << part.Name;
    // Counter-clockwise seen from outside, in the game's left-handed world: the
    // right-hand cross product of every triangle points against its normal.
    const MeshData& m = part.Mesh;
    for (size_t i = 0; i < m.Indices.size(); i += 3) {
      glm::vec3 a = m.Positions[m.Indices[i]], b = m.Positions[m.Indices[i + 1]], c = m.Positions[m.Indices[i + 2]];
      // For example, corners (0,0,0), (1,0,0), (0,1,0) have a cross product along +z, so their
      // normal has to point towards -z.
      EXPECT_LT(glm::dot(glm::cross(b - a, c - a), m.Normals[m.Indices[i]]), 0.f) << part.Name;
    }
  }
  // Every track of every clip animates a bone of the runner.
  for (auto& state : controller->States())
    for (auto& track : state.Clip->Tracks()) EXPECT_GE(sk.FindBone(track.Bone), 0) << state.Name << " " << track.Bone;
}

// How finely curved parts are cut: the model's counts, a part's own, the
// defaults; counts out of range are refused with the key named.
TEST(AnimationContentTest, SegmentCountsComeFromTheModelAndItsParts) {
  const std::string skeleton = QR_TEST_CONTENT_DIR "/Characters/RunnerSkeleton.json";
  // Both arguments are spliced into the JSON as they stand, so they start with their own comma or
  // are empty. The first lands in the model object, the second in the rounded part only.
  const auto model = [&](const std::string& segments, const std::string& partSegments) {
    return R"({"name": "T", "skeleton": ")" + skeleton + "\"" + segments + R"(, "parts": [
      {"name": "R", "bone": "Head", "rounded": {"size": [0.2, 0.2, 0.2], "radius": 0.05})" +
           partSegments + R"(},
      {"name": "E", "bone": "Head", "ellipsoid": {"radii": [0.1, 0.1, 0.1]}},
      {"name": "B", "bone": "Head", "box": {"size": [0.1, 0.1, 0.1]}}]})";
  };
  struct Case {
    std::string Segments, PartSegments;
    // 12 n² is six faces of n by n squares, each cut into two triangles: 192 for n = 4 and 432 for
    // n = 6.
    size_t Rounded, Ellipsoid;  // triangles: 12 n^2
  };
  // The first row pins the defaults, 4 for rounded and 6 for ellipsoid. In the last, the part's
  // own 5 applies to it alone while the ellipsoid takes the model's 3.
  const Case cases[] = {
      {"", "", 12 * 4 * 4, 12 * 6 * 6},
      {R"(, "segments": {"rounded": 2, "ellipsoid": 8})", "", 12 * 2 * 2, 12 * 8 * 8},
      {R"(, "segments": {"ellipsoid": 3})", R"(, "segments": 5)", 12 * 5 * 5, 12 * 3 * 3},
  };
  for (const Case& c : cases) {
    auto m = SkinnedModel::Parse(model(c.Segments, c.PartSegments), "t.json");
    ASSERT_EQ(m->Parts().size(), 3u);
    EXPECT_EQ(m->Parts()[0].Mesh.Indices.size() / 3, c.Rounded) << c.Segments << c.PartSegments;
    EXPECT_EQ(m->Parts()[1].Mesh.Indices.size() / 3, c.Ellipsoid) << c.Segments << c.PartSegments;
    // A box has flat faces, so it stays at 12 triangles whatever the counts say.
    EXPECT_EQ(m->Parts()[2].Mesh.Indices.size() / 3, 12u);
  }
  const std::pair<std::string, std::string> bad[] = {
      {R"(, "segments": {"rounded": 0})", "segments.rounded"},
      {R"(, "segments": {"ellipsoid": 1})", "segments.ellipsoid"},
      {R"(, "segments": {"rounded": 17})", "segments.rounded"},
      {R"(, "segments": {"rounded": 2.5})", "segments.rounded"},
      {R"(, "segments": 4)", "segments: expected an object"},
  };
  for (const auto& [segments, message] : bad) {
    try {
      SkinnedModel::Parse(model(segments, ""), "t.json");
      // Reached only when nothing was thrown; it records a failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no error for " << segments;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("t.json"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(SkinnedModel::Parse(model("", R"(, "segments": -1)"), "t.json"), std::runtime_error);
}

TEST(AnimationContentTest, BadContentNamesTheFault) {
  struct Case {
    const char* json;
    const char* message;
  };
  // The cut-off text is ten characters long, so its error is placed at column 11, just past the
  // end. 1e300 is valid JSON but too large for a float.
  const Case cases[] = {
      {R"({"bones":[{"name":"A","parent":"B"}]})", "unknown parent \"B\""},
      {R"({"bones":[{"name":"A"},{"name":"A"}]})", "duplicate bone \"A\""},
      {R"({"bones":[)", "bad.json: line 1, column 11"},
      {R"({"bones":[{"name":"A","position":[1e300,0,0]}]})", "bad.json: bones[0].position: expected a number"},
  };
  for (const Case& c : cases) {
    try {
      Skeleton::Parse(c.json, "bad.json");
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(AnimationClip::Parse(R"({"length":0,"tracks":[]})"), std::runtime_error);
  // The first number of each key is its time, and here it falls from 0.5 to 0.1; keys have to come
  // in time order.
  EXPECT_THROW(AnimationClip::Parse(R"({"length":1,"tracks":[{"bone":"A","rotations":[[0.5,0,0,0],[0.1,0,0,0]]}]})"),
               std::runtime_error);
  EXPECT_THROW(AnimationStateTable::Load("/nonexistent/controller.json"), std::runtime_error);
}

}  // namespace
}  // namespace engine

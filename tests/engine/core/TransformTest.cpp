#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
class TransformTest : public testsupport::EngineFixture {};
}  // namespace

TEST_F(TransformTest, ParentingKeepsOrResetsWorldPose) {
  Scene& s = EmptyScene();
  Transform& parent = s.CreateObject("P").GetTransform();
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
  parent.SetLocalScale({2, 2, 2});
  Transform& a = s.CreateObject("A").GetTransform();
  a.SetPosition({0, 0, 5});
  a.SetParent(&parent, true);
  ExpectNear(a.Position(), {0, 0, 5});
  ExpectNear(a.LossyScale(), {1, 1, 1});
  Transform& b = s.CreateObject("B").GetTransform();
  b.SetLocalPosition({0, 0, 1});
  b.SetParent(&parent, false);
  ExpectNear(b.LocalPosition(), {0, 0, 1});
  ExpectNear(b.Position(), {12, 0, 0});  // forward of a parent turned right is +x, scaled by 2
  ExpectNear(parent.Forward(), {1, 0, 0});
  ExpectNear(parent.Right(), {0, 0, -1});
}

// A world rotation given to a child under a parent turned about another axis (and
// under a grandparent turned about a third): the child faces exactly that way, and its
// local rotation composes back to it.
TEST_F(TransformTest, AChildSetToAWorldRotationFacesThatWayUnderATurnedParent) {
  Scene& s = EmptyScene();
  Transform& grand = s.CreateObject("G").GetTransform();
  grand.SetRotation(glm::angleAxis(0.7f, glm::vec3(0, 0, 1)));
  Transform& parent = s.CreateObject("P", &grand.Owner()).GetTransform();
  parent.SetLocalRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0)));
  Transform& child = s.CreateObject("C", &parent.Owner()).GetTransform();
  const glm::quat wanted = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));  // faces +x
  child.SetRotation(wanted);
  ExpectNear(child.Forward(), {1, 0, 0});
  ExpectNear(child.Rotation() * glm::vec3(0, 1, 0), {0, 1, 0});  // and stays upright
  ExpectNear(child.Right(), wanted * glm::vec3(1, 0, 0));
  const glm::quat composed = parent.Rotation() * child.LocalRotation();
  EXPECT_NEAR(std::fabs(glm::dot(composed, wanted)), 1.f, 1e-5f);
}

TEST_F(TransformTest, ReparentingUnderADescendantIsRefused) {
  Scene& s = EmptyScene();
  SceneObject& a = s.CreateObject("A");
  SceneObject& b = s.CreateObject("B", &a);
  a.GetTransform().SetParent(&b.GetTransform());
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(Logs().CountContaining("own descendant"), 1);
}

TEST(MathUtilTest, RotationFacingPointsForwardWithWorldUp) {
  struct Case {
    glm::vec3 forward;
  } cases[] = {{{0, 0, 1}}, {{1, 0, 0}}, {{0, 0, -1}}, {{1, 1, 1}}, {{0, 1, 0}}};
  for (auto c : cases) {
    glm::quat q = RotationFacing(c.forward);
    ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(c.forward));
    if (std::abs(glm::normalize(c.forward).y) < 0.99f) {
      EXPECT_NEAR((q * glm::vec3(1, 0, 0)).y, 0.f, 1e-5f);
    }
  }
  EXPECT_EQ(RotationFacing(glm::vec3(0)), glm::quat(1, 0, 0, 0));
}

TEST(MathUtilTest, TurnTowardLimitsAngleAndLength) {
  struct Case {
    glm::vec3 from, to;
    float maxRad, maxLen;
    glm::vec3 expected;
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}, glm::half_pi<float>() / 2, 0.f, {0.70710677f, 0, 0.70710677f}},
      {{0, 0, 1}, {2, 0, 0}, 10.f, 0.5f, {1.5f, 0, 0}},
      {{0, 0, 1}, {0, 0, 3}, 0.f, 5.f, {0, 0, 3}},
      {{0, 0, 0}, {0, 0, 3}, 1.f, 1.f, {0, 0, 1}},
  };
  for (auto& c : cases) ExpectNear(TurnToward(c.from, c.to, c.maxRad, c.maxLen), c.expected);
  // Opposite vectors still turn by the allowed angle, about the up axis: a
  // level direction stays level; straight up still turns.
  glm::vec3 r = TurnToward({0, 0, 1}, {0, 0, -1}, glm::half_pi<float>(), 0.f);
  EXPECT_NEAR(r.z, 0.f, 1e-5f);
  EXPECT_NEAR(r.y, 0.f, 1e-5f);
  EXPECT_NEAR(glm::length(r), 1.f, 1e-5f);
  glm::vec3 u = TurnToward({0, 1, 0}, {0, -1, 0}, glm::half_pi<float>(), 0.f);
  EXPECT_NEAR(u.y, 0.f, 1e-5f);
  EXPECT_NEAR(glm::length(u), 1.f, 1e-5f);
}

TEST(MathUtilTest, EulerRoundTrip) {
  glm::vec3 angles[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 90}};
  for (auto a : angles) ExpectNear(ToEulerDegrees(EulerDegrees(a)), a, 1e-2f);
}

// The world matrix is kept between reads: it must still follow every change of
// the chain (a parent moved after the child was read, a reparenting, a copy
// under another parent), and stay equal to the matrix made from scratch.
TEST_F(TransformTest, AKeptWorldMatrixFollowsEveryChangeOfTheChain) {
  Scene& s = EmptyScene();
  auto fresh = [](const Transform& t) {
    glm::mat4 m(1.f);
    std::vector<const Transform*> chain;
    for (const Transform* p = &t; p; p = p->Parent()) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      m = m * glm::translate(glm::mat4(1.f), (*it)->LocalPosition()) * glm::mat4_cast((*it)->LocalRotation()) *
          glm::scale(glm::mat4(1.f), (*it)->LocalScale());
    return m;
  };
  auto expectFresh = [&](const Transform& t, const char* what) {
    const glm::mat4 kept = t.LocalToWorldMatrix(), made = fresh(t);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(kept[c][r], made[c][r], 1e-4f) << what;
  };
  Transform& other = s.CreateObject("Other").GetTransform();
  other.SetPosition({-7, 1, 0});  // moved before the child below: its stamp is the older
  Transform& grand = s.CreateObject("G").GetTransform();
  Transform& parent = s.CreateObject("P", &grand.Owner()).GetTransform();
  Transform& child = s.CreateObject("C", &parent.Owner()).GetTransform();
  parent.SetLocalPosition({0, 2, 0});
  child.SetLocalPosition({1, 0, 0});
  expectFresh(child, "first read");
  ExpectNear(child.Position(), {1, 2, 0});

  grand.SetRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
  expectFresh(child, "the grandparent turned after the child was read");
  ExpectNear(child.Position(), {0, 2, -1});
  parent.SetLocalScale({3, 3, 3});
  expectFresh(child, "the parent scaled");
  child.SetLocalPosition({1, 0, 1});
  expectFresh(child, "the child moved");

  SceneObject& copy = Spawn(child.Owner(), &other);
  expectFresh(copy.GetTransform(), "a copy under another parent");
  ExpectNear(copy.GetTransform().Position(), {-6, 1, 1});

  child.SetParent(&other, false);
  expectFresh(child, "reparented keeping its local pose");
  ExpectNear(child.Position(), {-6, 1, 1});
}

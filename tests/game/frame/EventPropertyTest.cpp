/*
 * Checks when event properties notify and how value variables load and reset. Watchers bound to a
 * property record each value they are given, so both missing and surplus notifications show up.
 * The variables are filled from JSON and compared directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/frame/EventProperty.h"
#include "game/frame/ValueVariable.h"

using namespace game;

namespace {
struct Watcher {
  std::vector<float> seen;
  EventFloatProperty* property = nullptr;
  void OnChanged(float v) {
    seen.push_back(v);
    // Writes only on 1, so the nested notification with 2 does not write again and the recursion
    // ends.
    if (property && v == 1.f) property->SetValue(2.f);  // nested write
  }
};
}  // namespace

TEST(EventPropertyTest, NotifiesOnlyOnChangeAndTreatsNaNAsEqual) {
  EventFloatProperty p(3.f);  // constructing with a value notifies nobody
  Watcher w;
  p.AddValueChangedEvent(Callback<float>::Bind(&w, &Watcher::OnChanged));
  p.SetValue(3.f);
  EXPECT_TRUE(w.seen.empty());
  p.SetValue(4.f);
  p.SetValue(NAN);
  // NaN never equals itself in a plain comparison, so a simple check would notify here again. Only
  // 4 and the first NaN may be seen.
  p.SetValue(NAN);
  ASSERT_EQ(w.seen.size(), 2u);
  EXPECT_EQ(w.seen[0], 4.f);
  EXPECT_TRUE(std::isnan(w.seen[1]));
}

TEST(EventPropertyTest, NestedWriteReachesEveryoneBeforeTheOuterGoesOn) {
  EventFloatProperty p;
  Watcher first, second;
  first.property = &p;
  p.AddValueChangedEvent(Callback<float>::Bind(&first, &Watcher::OnChanged));
  p.AddValueChangedEvent(Callback<float>::Bind(&second, &Watcher::OnChanged));
  p.SetValue(1.f);
  EXPECT_EQ(first.seen, (std::vector<float>{1.f, 2.f}));
  // The nested write of 2 reaches both watchers before the outer raise gets to the second one. The
  // second therefore sees 1 last, although the property holds 2.
  EXPECT_EQ(second.seen, (std::vector<float>{2.f, 1.f}));
  EXPECT_EQ(p.Value(), 2.f);
}

TEST(EventPropertyTest, VectorsCompareByComponent) {
  struct V {
    int n = 0;
    void On(glm::vec3) { ++n; }
  } v;
  EventVector3Property p;
  p.AddValueChangedEvent(Callback<glm::vec3>::Bind(&v, &V::On));
  // A new property already holds zero, so this write notifies nobody; only the step to (0, 0, 1)
  // counts.
  p.SetValue(glm::vec3(0));
  p.SetValue(glm::vec3(0, 0, 1));
  p.SetValue(glm::vec3(0, 0, 1));
  EXPECT_EQ(v.n, 1);
}

TEST(ValueVariableTest, LoadingAndResetStartFromTheInitialValue) {
  IntVariable v;
  LoadValueVariable(v, nlohmann::json{{"InitialValue", 5}, {"CurrentValue", 9}});
  EXPECT_EQ(v.CurrentValue, 5);  // what the last run left is not kept
  v.CurrentValue = 12;
  v.ResetValue();
  EXPECT_EQ(v.CurrentValue, 5);
  Vector3Variable p;
  LoadValueVariable(p, nlohmann::json{{"InitialValue", {{"x", 1}, {"y", 2}, {"z", 3}}}});
  EXPECT_EQ(p.CurrentValue, glm::vec3(1, 2, 3));
}

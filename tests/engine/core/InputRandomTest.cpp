/*
 * Checks that random draws repeat after the same seed and stay in range, and that a touch script
 * turns into the right input on each frame. The generator keeps its state between calls, so a
 * sequence to be compared must start with Seed. A script is parsed once and then asked for its
 * frames in rising order; a malformed one throws while it is parsed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/TouchScript.h"

using namespace engine;

TEST(RandomTest, SeededAndInRange) {
  Random::Seed(7);
  std::vector<int32_t> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Between(0, 5));
  Random::Seed(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Between(0, 5), first[size_t(i)]);
  std::set<int32_t> seen(first.begin(), first.end());
  // The integer form leaves out its upper bound, so 5 must not appear. The 50 draws must also have
  // hit all five values.
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Random::Between(3, 3), 3);  // empty range
  EXPECT_EQ(Random::Between(-2, -1), -2);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Between(-1.f, 2.f);
    EXPECT_GE(f, -1.f);
    EXPECT_LE(f, 2.f);
  }
}

TEST(TouchScriptTest, ProducesTouchesWithPhasesAndDeltas) {
  auto s = TouchScript::Parse(
      "# steer right then let go\n"
      "2 down 100 200\n"
      "3 move 130 200\n"
      "5 up\n"
      "6 key B\n");
  glm::vec2 screen(540, 960);
  EXPECT_EQ(s.FrameInput(1, screen).Touches.size(), 0u);
  auto f2 = s.FrameInput(2, screen);
  ASSERT_EQ(f2.Touches.size(), 1u);
  EXPECT_EQ(f2.Touches[0].State, TouchState::Down);
  auto f3 = s.FrameInput(3, screen);
  // Movement since the frame before: 130 - 100 = 30 across.
  EXPECT_EQ(f3.Touches[0].Delta, glm::vec2(30, 0));
  EXPECT_EQ(f3.Touches[0].State, TouchState::Moving);
  auto f4 = s.FrameInput(4, screen);
  EXPECT_EQ(f4.Touches[0].State, TouchState::Held);
  auto f5 = s.FrameInput(5, screen);
  ASSERT_EQ(f5.Touches.size(), 1u);
  EXPECT_EQ(f5.Touches[0].State, TouchState::Up);
  auto f6 = s.FrameInput(6, screen);
  EXPECT_TRUE(f6.Touches.empty());
  EXPECT_TRUE(f6.KeysDown.count(Key::B));
  EXPECT_EQ(f6.Orientation, DeviceOrientation::Portrait);
}

TEST(TouchScriptTest, MalformedLinesNameTheLine) {
  const char* bad[] = {"1 down 5\n", "x\n", "0 up\n", "2 jump\n", "3 key Q\n"};
  for (const char* text : bad) {
    try {
      TouchScript::Parse(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("line 1"), std::string::npos) << e.what();
    }
  }
}

// What the follow camera shows, checked from a headless run's frame trace and
// event log without drawing: through the approach to every gate all its
// answer panels are wholly on screen, at a phone's and a tall phone's aspect,
// and the camera never enters or grazes a board, a post or a standing panel.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct Box {
  glm::vec3 Min, Max;
  bool Correct = false;
};

glm::vec3 Vec(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }
Box BoxOf(const json& b) { return {Vec(b["min"]), Vec(b["max"]), b.value("correct", false)}; }

std::vector<json> Lines(const fs::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

// A headless run of the bot; its trace and event log, indexed as read.
struct Played {
  std::vector<json> Frames;  // the trace, one per frame
  std::vector<json> Events;
  int Code = -1;
};

Played Play(const fs::path& dir, const std::string& args) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string command = std::string(QR_QUIZRUNNER) + " --headless --data-dir " + (dir / "data").string() +
                              " --trace " + (dir / "trace.jsonl").string() + " --event-log " +
                              (dir / "events.jsonl").string() + " " + args + " > /dev/null 2>&1";
  Played r;
  const int status = std::system(command.c_str());
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.Frames = Lines(dir / "trace.jsonl");
  r.Events = Lines(dir / "events.jsonl");
  return r;
}

// A world point in the camera's view: x and y over depth, against the half
// extents of the view (within ±1 on screen), and the depth.
struct Seen {
  float X, Y, Depth;
};

Seen Look(const json& camera, glm::vec3 p) {
  const glm::vec3 f = Vec(camera["forward"]), u = Vec(camera["up"]);
  const glm::vec3 r = glm::cross(u, f);  // x right, y up, z forward
  const glm::vec3 d = p - Vec(camera["position"]);
  const float depth = glm::dot(d, f);
  const float halfY = std::tan(camera["fov_y"].get<float>() * 3.14159265f / 360.f);
  const float halfX = halfY * camera["aspect"].get<float>();
  return {glm::dot(d, r) / depth / halfX, glm::dot(d, u) / depth / halfY, depth};
}

// How far p lies from the box (0 inside).
float Distance(const Box& b, glm::vec3 p) { return glm::length(glm::max(glm::max(b.Min - p, p - b.Max), 0.f)); }

class CameraView : public ::testing::Test {
 protected:
  // A run in a folder of its own, removed with the test.
  Played PlayIn(const std::string& args) { return Play(m_Dirs.emplace_back().Path(), args); }
  std::list<testsupport::TempDir> m_Dirs;
};

// The gates of a run's first stage.
std::vector<json> Gates(const Played& run) {
  for (const json& e : run.Events)
    if (e["event"] == "OnLoadCompleted") return e["gates"].get<std::vector<json>>();
  return {};
}

// The game time of the first decision trigger of each gate (by the runner's
// place at that frame: the first gate ahead of it).
std::vector<double> FirstDecisionTimes(const Played& run, const std::vector<json>& gates) {
  std::vector<double> at(gates.size(), -1.0);
  for (const json& e : run.Events) {
    if (e["event"] != "OnCollideAnswerDecisionWall") continue;
    const int64_t frame = e["frame"];
    for (const json& f : run.Frames) {
      if (f["frame"] != frame || !f.contains("runner")) continue;
      const float z = Vec(f["runner"]["position"]).z;
      for (size_t k = 0; k < gates.size(); ++k)
        if (gates[k]["z"].get<float>() > z) {
          if (at[k] < 0.0) at[k] = e["time"].get<double>();
          break;
        }
    }
  }
  return at;
}

TEST_F(CameraView, EveryPanelOfAGateIsWhollyOnScreenFromTwoSecondsToHalfASecondBeforeTheDecision) {
  struct Case {
    std::string Name, Args;
  };
  // Stage 10 has four-answer gates and the highest speeds; the second bot
  // swerves to a wrong panel first.
  const Case cases[] = {
      {"phone", "--stage 10 --autoplay correct --size 540x960"},
      {"tall", "--stage 10 --autoplay correct --size 540x1170"},
      {"tall-wrong", "--stage 7 --autoplay wrong-then-correct --size 540x1170"},
  };
  for (const Case& c : cases) {
    const Played run = PlayIn(c.Args);
    ASSERT_EQ(run.Code, 0) << c.Args;
    const std::vector<json> gates = Gates(run);
    ASSERT_FALSE(gates.empty()) << c.Args;
    const std::vector<double> decisions = FirstDecisionTimes(run, gates);
    float worst = 0.f;  // the farthest a panel corner comes towards a screen edge (1: on it)
    for (size_t k = 0; k < gates.size(); ++k) {
      ASSERT_GE(decisions[k], 0.0) << c.Args << ": gate " << k + 1 << " never reached";
      int seen = 0;
      for (const json& f : run.Frames) {
        const double t = f["time"];
        if (t < decisions[k] - 2.0 || t > decisions[k] - 0.5) continue;
        ++seen;
        for (const json& p : gates[k]["panels"]) {
          const Box b = BoxOf(p);
          for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 q((corner & 1) ? b.Max.x : b.Min.x, (corner & 2) ? b.Max.y : b.Min.y,
                              (corner & 4) ? b.Max.z : b.Min.z);
            const Seen s = Look(f["camera"], q);
            ASSERT_GT(s.Depth, 0.f);
            worst = std::max({worst, std::abs(s.X), std::abs(s.Y)});
            EXPECT_LE(std::abs(s.X), 1.f) << c.Args << ": gate " << k + 1 << " frame " << f["frame"];
            EXPECT_LE(std::abs(s.Y), 1.f) << c.Args << ": gate " << k + 1 << " frame " << f["frame"];
          }
        }
      }
      EXPECT_GT(seen, 30) << c.Args << ": gate " << k + 1;
    }
    std::printf("%s: panels reach %.2f of the half screen\n", c.Name.c_str(), double(worst));
  }
}

TEST_F(CameraView, TheCameraNeverEntersOrGrazesABoardAPostOrAStandingPanel) {
  // Near plane 0.3: half a metre keeps its corners clear.
  constexpr float CLEARANCE = 0.5f;
  const Played run = PlayIn("--stage 10 --autoplay wrong-then-correct");
  ASSERT_EQ(run.Code, 0);
  std::vector<Box> solid;  // the correct panels shatter; the camera may pass where they stood
  for (const json& g : Gates(run)) {
    solid.push_back(BoxOf(g["board"]));
    for (const json& p : g["posts"]) solid.push_back(BoxOf(p));
    for (const json& p : g["panels"])
      if (!p["correct"].get<bool>()) solid.push_back(BoxOf(p));
  }
  ASSERT_GT(solid.size(), 20u);
  float nearest = 1e9f;
  for (const json& f : run.Frames) {
    if (!f.contains("camera")) continue;
    const glm::vec3 eye = Vec(f["camera"]["position"]);
    for (const Box& b : solid) nearest = std::min(nearest, Distance(b, eye));
  }
  EXPECT_GE(nearest, CLEARANCE);
}

}  // namespace

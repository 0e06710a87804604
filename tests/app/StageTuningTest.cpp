// What a designer tunes in content/Tuning reaches the game scene the game
// builds: a copy of the content with some of the stage's and the runner's
// numbers changed, played headless, dumps a scene whose objects moved, grew or
// multiplied by what the change asks, next to the shipped content's.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Every object of the dumped tree named name, in tree order.
void Collect(const json& node, const std::string& name, std::vector<json>& out) {
  if (node.is_object()) {
    if (node.value("name", "") == name) out.push_back(node);
    if (auto it = node.find("children"); it != node.end()) Collect(*it, name, out);
    if (auto it = node.find("objects"); it != node.end()) Collect(*it, name, out);
  } else if (node.is_array()) {
    for (const json& child : node) Collect(child, name, out);
  }
}

class StageTuning : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(QR_CONTENT_DIR, m_Dir.Path() / "content", fs::copy_options::recursive); }

  void Edit(const std::string& table, const std::function<void(json&)>& edit) {
    const fs::path file = m_Dir.Path() / "content/Tuning" / (table + ".json");
    json j = json::parse(std::ifstream(file));
    edit(j);
    std::ofstream(file) << j.dump(1);
  }

  // The game scene of stage 1 as the content in contentDir builds it.
  json Dump(const fs::path& contentDir, const std::string& label) {
    const fs::path dump = m_Dir.Path() / (label + ".json");
    const std::string command = std::string(QR_QUIZRUNNER) + " --headless --frames 30 --content " +
                                contentDir.string() + " --data-dir " + (m_Dir.Path() / label).string() +
                                " --dump-scene " + dump.string() + " > " + (m_Dir.Path() / (label + ".txt")).string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << m_Dir.Read(label + ".txt");
    return json::parse(std::ifstream(dump), nullptr, false);
  }

  std::vector<json> Named(const json& scene, const std::string& name) {
    std::vector<json> found;
    Collect(scene, name, found);
    return found;
  }
  float At(const json& scene, const std::string& name, const char* field, int axis) {
    const std::vector<json> found = Named(scene, name);
    if (found.empty()) {
      ADD_FAILURE() << "no object " << name;
      return 0.f;
    }
    return found.front()[field][axis].get<float>();
  }

  testsupport::TempDir m_Dir;
};

TEST_F(StageTuning, TheAuthoredNumbersReachTheBuiltGameScene) {
  const json shipped = Dump(QR_CONTENT_DIR, "shipped");
  Edit("StageScenery", [](json& j) {
    j["m_ArchPostGap"] = j["m_ArchPostGap"].get<float>() + 1.f;
    j["m_FinishSquareCount"] = 6;
    j["m_FinishRowCount"] = 3;
    j["m_GroundDrop"] = j["m_GroundDrop"].get<float>() + 0.5f;
    j["m_FogBankSink"] = j["m_FogBankSink"].get<float>() + 3.f;
  });
  Edit("QuizGate", [](json& j) {
    j["m_BoardMargin"] = j["m_BoardMargin"].get<float>() + 0.5f;
    j["m_FrameEdgeWidth"] = 0.2;
  });
  Edit("DiamondGroups", [](json& j) { j["m_DiamondHeight"] = j["m_DiamondHeight"].get<float>() + 1.f; });
  Edit("PlayerRig", [](json& j) { j["m_CorrectEffectOffset"][0] = j["m_CorrectEffectOffset"][0].get<float>() + 1.f; });
  const json tuned = Dump(m_Dir.Path() / "content", "tuned");
  ASSERT_TRUE(shipped.is_object() && tuned.is_object());

  // The arch's posts stand one unit further out each side, and the banner still spans them.
  EXPECT_NEAR(At(tuned, "ArchRight", "position", 0) - At(shipped, "ArchRight", "position", 0), 1.f, 1e-4f);
  EXPECT_NEAR(At(tuned, "ArchLeft", "position", 0) - At(shipped, "ArchLeft", "position", 0), -1.f, 1e-4f);
  EXPECT_NEAR(At(tuned, "ArchBanner", "scale", 0) - At(shipped, "ArchBanner", "scale", 0), 2.f, 1e-4f);
  // Six squares across in three rows.
  EXPECT_EQ(Named(shipped, "FinishLine").size(), 24u);
  EXPECT_EQ(Named(tuned, "FinishLine").size(), 18u);
  EXPECT_NEAR(At(tuned, "GroundLeft", "position", 1) - At(shipped, "GroundLeft", "position", 1), -0.5f, 1e-4f);
  EXPECT_NEAR(At(tuned, "Fog", "position", 1) - At(shipped, "Fog", "position", 1), -3.f, 1e-4f);
  EXPECT_NEAR(At(tuned, "QuestionBoard", "scale", 0) - At(shipped, "QuestionBoard", "scale", 0), 0.5f, 1e-4f);
  EXPECT_NEAR(At(tuned, "FrameLeft", "scale", 0), 0.2f, 1e-4f);
  // The correct wall's sparkles play a unit to the right of the lens (the cameras do not turn sideways).
  EXPECT_NEAR(At(tuned, "CorrectEffect", "position", 0) - At(shipped, "CorrectEffect", "position", 0), 1.f, 1e-4f);
  // Every diamond of every group a unit higher (they float and spin the same in both runs).
  const std::vector<json> before = Named(shipped, "Diamond"), after = Named(tuned, "Diamond");
  ASSERT_EQ(before.size(), after.size());
  ASSERT_FALSE(before.empty());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_NEAR(after[i]["position"][1].get<float>() - before[i]["position"][1].get<float>(), 1.f, 1e-3f) << i;
}

}  // namespace

// The game on broken content: a copy of the shipped content with one file
// broken (cut short, garbage, the wrong type, nested too deep, too large, a
// count of zero, a negative or 2^31-1 value, an empty list, or missing) is played headless
// with --content. Every case ends the run by itself with exit code 1 within
// five seconds, in bounded memory, with an error naming the file, and
// --check-content refuses the same folder naming the same file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildGuard.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct Outcome {
  bool Finished = false;  // within the time allowed
  bool Signalled = false;
  int Code = -1;
  long MaxResidentKiB = 0;
  std::string Output;
};

// Runs quizrunner with args, its output in a file; kills it after seconds.
Outcome Quizrunner(const std::vector<std::string>& args, const fs::path& output, double seconds) {
  std::vector<std::string> argv = {QR_QUIZRUNNER};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  Outcome r;
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return r;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    testsupport::GuardChild(parent, static_cast<rlim_t>(seconds) * 4 + 10);
    dup2(out, 1);
    dup2(out, 2);
    execve(raw[0], raw.data(), environ);
    _exit(127);
  }
  close(out);
  if (pid < 0) return r;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      r.Output = "(killed after " + std::to_string(seconds) + " s)";
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.Finished = true;
  r.Signalled = WIFSIGNALED(status);
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.MaxResidentKiB = usage.ru_maxrss;
  std::ifstream in(output);
  r.Output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

using Mutation = std::function<std::string(const std::string& text)>;

// The first value under key, anywhere in the tree, set to value.
bool SetFirst(json& j, const std::string& key, const json& value) {
  if (j.is_object()) {
    if (auto it = j.find(key); it != j.end()) {
      *it = value;
      return true;
    }
    for (auto& [k, v] : j.items())
      if (SetFirst(v, key, value)) return true;
  } else if (j.is_array()) {
    for (auto& v : j)
      if (SetFirst(v, key, value)) return true;
  }
  return false;
}

Mutation Set(std::string key, json value) {
  return [key, value](const std::string& text) {
    json j = json::parse(text);
    if (!SetFirst(j, key, value)) return std::string("no key ") + key;  // names itself in the failure
    return j.dump(1);
  };
}

Mutation Remove(std::string key) {
  return [key](const std::string& text) {
    json j = json::parse(text);
    if (!j.is_object() || j.erase(key) == 0) return std::string("no key ") + key;
    return j.dump(1);
  };
}

// What a mutation returns to take the file away altogether.
const std::string REMOVED = std::string("\0removed", 8);

// Breaks any file whatever it holds.
const std::pair<const char*, Mutation> ANY_FILE[] = {
    {"missing", [](const std::string&) { return REMOVED; }},
    {"cut short", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
    {"garbage", [](const std::string&) { return std::string("\x01\xff garbage {", 12); }},
    {"the wrong type", [](const std::string&) { return std::string("[7]"); }},
    {"nested too deep", [](const std::string&) { return std::string(100000, '['); }},
    {"too large", [](const std::string&) { return "{\"x\": \"" + std::string(size_t(9) << 20, 'a') + "\"}"; }},
};

struct ValueCase {
  const char* File;
  const char* Label;
  Mutation Break;
};

const int32_t INT_MAX_32 = 2147483647;

const ValueCase VALUE_CASES[] = {
    {"DataTable/QuizRangeTable.json", "2^31-1 gates", Set("QuestionCount", INT_MAX_32)},
    {"DataTable/QuizRangeTable.json", "negative gates", Set("QuestionCount", -1)},
    {"DataTable/QuizQuestionsTable.json", "2^31-1 answers", Set("AnswerCount", INT_MAX_32)},
    {"DataTable/QuizQuestionsTable.json", "no answers", Set("AnswerCount", 0)},
    {"DataTable/DiamondTable.json", "2^31-1 diamonds", Set("DiamondAmountList", {INT_MAX_32})},
    {"DataTable/BackGroundColorTable.json", "no colour set", Set("BackGroundColorDataList", json::array())},
    {"Tuning/PlayerData.json", "speed 0", Set("m_ForwardMoveSpeed", 0)},
    {"Tuning/PlayerData.json", "speed -1", Set("m_SideMoveSpeed", -1)},
    {"Tuning/PlayerData.json", "speed 2^31-1", Set("m_ForwardMoveSpeed", INT_MAX_32)},
    {"Tuning/PlayerRig.json", "mass 2^31-1", Set("m_BodyMass", INT_MAX_32)},
    {"Tuning/SoundTable.json", "no sound", Set("m_SoundParamList", json::array())},
    {"Tuning/StageLayout.json", "no stage", Set("m_MaxStageCount", 0)},
    {"Tuning/StageLayout.json", "tiles of length 0", Set("m_FloorTileLength", 0)},
    {"Tuning/ModelData.json", "no skin", Set("m_CharacterModels", json::array())},
    {"Tuning/DiamondPatternData.json", "2^31-1 diamonds", Set("m_SpawnAmount", INT_MAX_32)},
    {"Tuning/QuizGate.json", "panels of height 0", Set("m_PanelHeight", 0)},
    {"Tuning/StageScenery.json", "no building", Set("m_Buildings", json::array())},
    {"Tuning/StageScenery.json", "2^31-1 finish squares", Set("m_FinishSquareCount", INT_MAX_32)},
    {"Tuning/WallEffects.json", "a burst of 2^31-1 particles", Set("Bursts", {{0, INT_MAX_32}})},
    {"Tuning/DiamondGroups.json", "no diamond group", Set("m_DiamondGroups", json::array())},
    {"Tuning/DiamondGroups.json", "a diamond 2^31-1 steps on", Set("m_Diamonds", {{0, INT_MAX_32}})},
    {"Tuning/BreakableWall.json", "2^31-1 shards", Set("m_DivideCount", INT_MAX_32)},
    {"Tuning/PlayerEffects.json", "2^31-1 particles", Set("MaxParticles", INT_MAX_32)},
    {"Tuning/UiLayout.json", "a negative time", Set("AnswerDisplayTime", -1)},
    {"Tuning/RunUiLayout.json", "2^31-1 gate marks", Set("GateMarks", INT_MAX_32)},
    {"Tuning/RunUiLayout.json", "no outfit", Set("Outfits", json::array())},
    {"Tuning/RunUiLayout.json", "an outfit of skin 2^31-1", Set("Skin", INT_MAX_32)},
    {"Tuning/RunUiLayout.json", "grid of 0 columns", Set("Columns", 0)},
    {"Tuning/RunSounds.json", "a negative vibration", Set("Milliseconds", -1)},
    {"Tuning/RunSounds.json", "music volume 2^31-1", Set("MusicVolume", INT_MAX_32)},
    {"Characters/Skins.json", "a colour beyond 1", Set("m_Color", {2, 0, 0})},
    {"Characters/RunnerSkeleton.json", "a bone 2^31-1 away", Set("position", {INT_MAX_32, 0, 0})},
    {"Animations/Run.json", "a negative length", Set("length", -1)},
    {"Strings/en.json", "a word the interface shows missing", Remove("result_gates")},
    {"Strings/fr.json", "a number its English word names left out", Set("outfit_locked", "VERROUILLÉ")},
};

// Every content file the game reads (the sound descriptions are the build's:
// the game plays the clips made from them).
std::vector<std::string> ContentFiles() {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(QR_CONTENT_DIR))
    if (e.path().extension() == ".json" && e.path().parent_path().filename() != "Sounds")
      files.push_back(fs::relative(e.path(), QR_CONTENT_DIR).string());
  std::sort(files.begin(), files.end());
  return files;
}

class BrokenContent : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { fs::copy(QR_CONTENT_DIR, m_Dir.Path() / "content", fs::copy_options::recursive); }

  // Breaks file with one mutation, plays and checks, then puts it back.
  void Expect(const std::string& file, const std::string& label, const Mutation& mutation) {
    SCOPED_TRACE(file + ": " + label);
    const fs::path content = m_Dir.Path() / "content";
    const std::string original = m_Dir.Read("content/" + file);
    if (const std::string broken = mutation(original); broken == REMOVED)
      fs::remove(content / file);
    else
      m_Dir.Write("content/" + file, broken);
    const Outcome game = Quizrunner({"--content", content.string(), "--headless", "--data-dir",
                                     (m_Dir.Path() / "data").string(), "--frames", "100000"},
                                    m_Dir.Path() / "game.txt", 5.0);
    EXPECT_TRUE(game.Finished) << game.Output;
    EXPECT_FALSE(game.Signalled) << game.Output;
    EXPECT_EQ(game.Code, 1) << game.Output;
    EXPECT_LT(game.MaxResidentKiB, 512 * 1024);
    EXPECT_NE(game.Output.find(file), std::string::npos) << game.Output;
    const Outcome check = Quizrunner({"--check-content", content.string()}, m_Dir.Path() / "check.txt", 5.0);
    EXPECT_EQ(check.Code, 1) << check.Output;
    const std::string named = fs::path(file).replace_extension().string();  // the checker's tables go without .json
    EXPECT_NE(check.Output.find(named), std::string::npos) << check.Output;
    m_Dir.Write("content/" + file, original);
  }

  testsupport::TempDir m_Dir;
};

// Two of the file-wide mutations per file, in turn, so that each reaches
// every kind of file; the value mutations of the file after them.
TEST_P(BrokenContent, EndsTheRunWithAnErrorNamingTheFileAndTheCheckerAgrees) {
  const std::vector<std::string> files = ContentFiles();
  const size_t index = size_t(std::find(files.begin(), files.end(), GetParam()) - files.begin());
  const size_t kinds = std::size(ANY_FILE);
  for (size_t k : {index % kinds, (index + 2) % kinds}) Expect(GetParam(), ANY_FILE[k].first, ANY_FILE[k].second);
  for (const ValueCase& c : VALUE_CASES)
    if (GetParam() == c.File) Expect(c.File, c.Label, c.Break);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BrokenContent, ::testing::ValuesIn(ContentFiles()), [](const auto& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

TEST(BrokenContentCases, EveryValueCaseBreaksAFileThatIsPlayed) {
  const std::vector<std::string> files = ContentFiles();
  for (const ValueCase& c : VALUE_CASES)
    EXPECT_NE(std::find(files.begin(), files.end(), c.File), files.end()) << c.File;
  // The unchanged copy plays: the runs above fail for the breakage alone.
  testsupport::TempDir dir;
  fs::copy(QR_CONTENT_DIR, dir.Path() / "content", fs::copy_options::recursive);
  const Outcome game = Quizrunner({"--content", (dir.Path() / "content").string(), "--headless", "--data-dir",
                                   (dir.Path() / "data").string(), "--frames", "30"},
                                  dir.Path() / "game.txt", 20.0);
  EXPECT_EQ(game.Code, 0) << game.Output;
}

}  // namespace

// Whole runs of the game, played headless by the autoplay bot through the
// touch input, checked from the outside: the event log, the save file, the
// service log and the printed summary.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildGuard.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct Outcome {
  int Code = -1;
  std::string Output;
};

// prefix: shell words before the command (limits, another user).
Outcome Quizrunner(const std::string& args, const std::string& prefix = "") {
  const std::string command = prefix + QR_QUIZRUNNER + " " + args + " 2>&1";
  Outcome r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer{};
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) r.Output.append(buffer.data(), n);
  const int status = pclose(pipe);
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<json> Events(const fs::path& log) {
  std::vector<json> out;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

int Count(const std::vector<json>& events, const std::string& name) {
  int n = 0;
  for (const json& e : events) n += e["event"] == name ? 1 : 0;
  return n;
}

class WholeRun : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(m_Dir / "data"); }
  // A headless run on this test's own data folder, logging events to log.
  Outcome Play(const std::string& args, const std::string& log = "events.jsonl", const std::string& prefix = "") {
    return Quizrunner(
        "--headless --data-dir " + (m_Dir / "data").string() + " --event-log " + (m_Dir / log).string() + " " + args,
        prefix);
  }
  // The shell words that run the game as a user the file permissions hold back
  // (root is not held back): "nobody" under root, else the user itself. The
  // test's folder is opened to that user.
  std::string AsPlayer() {
    fs::permissions(m_Dir, fs::perms::all);
    return getuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  }
  json Save() { return json::parse(ReadAll(m_Dir / "data" / "savedata.json")); }
  // Starts a headless run on this test's data folder without waiting for it.
  pid_t Start(const std::string& args, const fs::path& log) {
    const std::string command = std::string(QR_QUIZRUNNER) + " --headless --data-dir " + (m_Dir / "data").string() +
                                " --event-log " + log.string() + " " + args + " > /dev/null 2>&1";
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
      testsupport::GuardChild(parent, 120);
      execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }
  // Waits until the log holds the text (ten seconds at most).
  void WaitFor(const fs::path& log, const std::string& text) {
    for (int waited = 0; waited < 20000 && ReadAll(log).find(text) == std::string::npos; ++waited) usleep(500);
  }
  testsupport::TempDir m_Temp;
  const fs::path m_Dir = m_Temp.Path();
};

TEST_F(WholeRun, OneCorrectStageSavesTheNextStageAndEveryDiamondPickedUp) {
  const Outcome run = Play("--autoplay correct --stages 1");
  ASSERT_EQ(run.Code, 0) << run.Output;
  const auto events = Events(m_Dir / "events.jsonl");
  const int diamonds = Count(events, "OnGetDiamond");
  EXPECT_EQ(ReadAll(m_Dir / "data" / "savedata.json"),
            "{\"stage_num\":2,\"diamond_amount\":" + std::to_string(diamonds) + ",\"total_stage_count\":2}");
  EXPECT_EQ(Count(events, "OnGoal"), 1);
  EXPECT_EQ(Count(events, "OnCollideInCorrectWall"), 0);
  EXPECT_NE(run.Output.find("stage 1: gates=3 correct=3 wrong=0"), std::string::npos) << run.Output;
}

TEST_F(WholeRun, WrongThenCorrectGoesThroughEveryGateInTheOrderOfAKnockBack) {
  const Outcome run = Play("--autoplay wrong-then-correct --stages 1");
  ASSERT_EQ(run.Code, 0) << run.Output;
  std::vector<std::string> order;
  for (const json& e : Events(m_Dir / "events.jsonl")) {
    const std::string name = e["event"];
    if (name.rfind("OnCollide", 0) == 0 || name == "OnPlayerStandUp" || name == "OnGoal") order.push_back(name);
  }
  const std::vector<std::string> gate = {"OnCollideAnswerDecisionWall", "OnCollideInCorrectWall", "OnPlayerStandUp",
                                         "OnCollideAnswerDecisionWall", "OnCollideCorrectWall"};
  std::vector<std::string> expected;
  for (int g = 0; g < 3; ++g) expected.insert(expected.end(), gate.begin(), gate.end());
  expected.push_back("OnGoal");
  EXPECT_EQ(order, expected);
  EXPECT_EQ(Save()["stage_num"], 2);
}

TEST_F(WholeRun, TenStagesWrapToTheFirstAndTheMilestoneGoesOutOnceAtEleven) {
  const Outcome run = Play("--autoplay correct --stages 11");
  ASSERT_EQ(run.Code, 0) << run.Output;
  const auto events = Events(m_Dir / "events.jsonl");
  std::vector<int> stages, saved;
  int milestonesAtEleven = 0;
  for (const json& e : events) {
    if (e["event"] == "OnLoadCompleted") stages.push_back(e["stage"]);
    if (e["event"] == "Save") saved.push_back(e["total_stage_count"]);
    if (e["event"] == "Service" && e.value("name", "") == "level_achieved") milestonesAtEleven += 1;
  }
  EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
  ASSERT_EQ(saved.size(), 11u);
  EXPECT_EQ(saved.back(), 12);
  EXPECT_EQ(milestonesAtEleven, 1);
  // The milestone line stands right after the save that reached eleven.
  std::string services = ReadAll(m_Dir / "data" / "services.jsonl");
  size_t first = services.find("level_achieved");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(services.find("level_achieved", first + 1), std::string::npos);
  EXPECT_EQ(Save()["stage_num"], 2);
}

TEST_F(WholeRun, ARunKilledMidStageResumesFromTheLastSavedStage) {
  ASSERT_EQ(Play("--autoplay correct --stages 2").Code, 0);
  ASSERT_EQ(Save()["stage_num"], 3);
  // Killed in the middle of stage 3: nothing is saved before its goal.
  const fs::path killedLog = m_Dir / "killed.jsonl";
  const pid_t pid = Start("--autoplay correct --stages 5", killedLog);
  ASSERT_GE(pid, 0);
  // Killed as soon as stage 3 has loaded: well inside it (a stage takes several hundred
  // frames), however fast the machine plays them.
  WaitFor(killedLog, "OnLoadCompleted");
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(Save()["stage_num"], 3);
  const Outcome again = Play("--autoplay idle --stages 1", "again.jsonl");
  ASSERT_EQ(again.Code, 0) << again.Output;
  const auto events = Events(m_Dir / "again.jsonl");
  ASSERT_EQ(Count(events, "OnLoadCompleted"), 1);
  for (const json& e : events) {
    if (e["event"] == "OnLoadCompleted") {
      EXPECT_EQ(e["stage"], 3);
    }
  }
}

// Ctrl-C, a kill, a closed terminal and SIGQUIT end the run at the end of its
// frame: the save begun at the goal (its "Save" line is out, the write may
// still be under way) lands, and the exit code tells the signal.
TEST_F(WholeRun, AnInterruptedHeadlessRunEndsAtOnceAndFinishesItsSave) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    fs::remove_all(m_Dir / "data");
    const fs::path log = m_Dir / ("interrupted-" + std::to_string(signal) + ".jsonl");
    const pid_t pid = Start("--autoplay correct --stages 100", log);
    ASSERT_GE(pid, 0);
    WaitFor(log, "\"event\":\"Save\"");  // interrupted at the first goal
    kill(pid, signal);
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < 4000 && !ended; ++waited) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) usleep(500);
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "still running two seconds after the signal";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    // Every save begun (the goal's "Save" line) was finished and landed: the
    // file holds the last one, however far the run got before the signal.
    const auto events = Events(log);
    json lastSave;
    int finished = 0;
    for (const json& e : events) {
      if (e["event"] == "Save") lastSave = e;
      if (e["event"] == "SaveFinished") finished += e["ok"] == true ? 1 : 0;
    }
    ASSERT_FALSE(lastSave.is_null());
    EXPECT_EQ(finished, Count(events, "Save"));
    EXPECT_EQ(Save()["stage_num"], lastSave["stage_num"]);
  }
}

// A reader that goes away does not end the run (its output stops there), and
// SIGUSR1 asks a running game how far it is without stopping it.
TEST_F(WholeRun, AClosedOutputPipeAndAStatusSignalLeaveTheRunPlaying) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const fs::path log = m_Dir / "piped.jsonl";
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    testsupport::GuardChild(parent, 120);
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    const std::string data = (m_Dir / "data").string();
    execl(QR_QUIZRUNNER, QR_QUIZRUNNER, "--headless", "--data-dir", data.c_str(), "--event-log", log.c_str(),
          "--autoplay", "correct", "--stages", "3", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  close(out[1]);
  WaitFor(log, "OnLoadCompleted");
  kill(pid, SIGUSR1);
  // Read until the status line shows (ten seconds at most), then stop reading.
  std::string told;
  pollfd reader{out[0], POLLIN, 0};
  for (int waited = 0; waited < 100 && told.find("quizrunner: frame ") == std::string::npos; ++waited) {
    if (poll(&reader, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    told.append(buffer, size_t(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_NE(told.find("quizrunner: frame "), std::string::npos) << told;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Save()["stage_num"], 4);
}

// Runs that did not do what they were asked say what failed and exit 1.
TEST_F(WholeRun, ARunThatFailedSaysWhatAndExitsOne) {
  struct Case {
    const char* name;
    std::function<std::string()> setUp;  // the shell words before the command
    std::string args;
    std::vector<std::string> says;
  };
  const fs::path data = m_Dir / "data";
  const std::vector<Case> cases = {
      // Too slow a clock for the stage to be cleared in the bot's frames.
      {"not-cleared", [] { return std::string(); }, "--frame-time 0.001", {" not cleared\n", "saved=none"}},
      {"save-path-a-folder",
       [&] {
         fs::create_directories(data / "savedata.json");
         return std::string();
       },
       "",
       {"saved=failed", "the progress could not be saved"}},
      {"read-only-folder",
       [&] {
         fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         return AsPlayer();
       },
       "",
       {"saved=failed", "the progress could not be saved"}},
      // Every file write fails as on a full disk (the size limit's signal ignored).
      {"full-disk",
       [] { return std::string("trap '' XFSZ; ulimit -f 0; exec "); },
       "--dump-scene " + (m_Dir / "dump.json").string() + " --trace " + (m_Dir / "trace.jsonl").string(),
       {"saved=failed", "--event-log: write failed: File too large", "--dump-scene: write failed: File too large",
        "--trace: write failed: File too large"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string prefix = c.setUp();
    const Outcome run = Play("--autoplay correct --stages 1 " + c.args, std::string(c.name) + ".jsonl", prefix);
    EXPECT_EQ(run.Code, 1) << run.Output;
    for (const std::string& line : c.says)
      EXPECT_NE(run.Output.find(line), std::string::npos) << line << "\n" << run.Output;
    fs::permissions(data, fs::perms::owner_all);
  }
}

// A save file the game may not read holds progress it cannot see: it is
// never replaced nor copied; the game says so once and plays on, unsaved,
// with its progress kept from stage to stage.
TEST_F(WholeRun, AnUnreadableSaveIsNeverReplacedAndTheGamePlaysOnUnsaved) {
  const fs::path save = m_Dir / "data" / "savedata.json";
  const std::string progress = R"({"stage_num":5,"diamond_amount":40,"total_stage_count":5})";
  std::ofstream(save) << progress;
  fs::permissions(m_Dir / "data", fs::perms::all);
  fs::permissions(save, fs::perms::none);
  const Outcome run = Play("--autoplay correct --stages 2", "events.jsonl", AsPlayer());
  fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(run.Code, 0) << run.Output;
  EXPECT_EQ(ReadAll(save), progress);
  EXPECT_FALSE(fs::exists(m_Dir / "data" / "savedata.json.rejected"));
  size_t told = 0;
  for (size_t at = 0; (at = run.Output.find("plays on without saving", at)) != std::string::npos; ++at) ++told;
  EXPECT_EQ(told, 1u) << run.Output;
  EXPECT_NE(run.Output.find("saved=skipped"), std::string::npos) << run.Output;
  std::vector<int> stages;
  for (const json& e : Events(m_Dir / "events.jsonl"))
    if (e["event"] == "OnLoadCompleted") stages.push_back(e["stage"]);
  EXPECT_EQ(stages, (std::vector<int>{1, 2}));
}

TEST_F(WholeRun, TheSameAutoplayTwiceGivesTheSameEventLogAndSummary) {
  const Outcome first = Play("--autoplay random --stages 1 --seed 4", "first.jsonl");
  fs::remove_all(m_Dir / "data");
  fs::create_directories(m_Dir / "data");
  const Outcome second = Play("--autoplay random --stages 1 --seed 4", "second.jsonl");
  ASSERT_EQ(first.Code, 0) << first.Output;
  EXPECT_EQ(first.Output, second.Output);
  EXPECT_EQ(ReadAll(m_Dir / "first.jsonl"), ReadAll(m_Dir / "second.jsonl"));
  EXPECT_GT(ReadAll(m_Dir / "first.jsonl").size(), 0u);
}

}  // namespace

// A pack of three questions: its one stage asks exactly those, its progress
// lands in its own file, and the shipped game's save stays byte for byte.
TEST_F(WholeRun, APackOfThreePlaysItsQuestionsAndKeepsItsOwnProgress) {
  std::ofstream(m_Dir / "three.csv") << "question,correct,wrong1,wrong2,wrong3\n"
                                        "What is 2 + 3?,5,6,4,\n"
                                        "\"Which planet is called \"\"the red planet\"\"?\",Mars,Venus,Jupiter,Saturn\n"
                                        "What colour is a clear daytime sky?,Blue,Green,,\n";
  const std::string shippedSave = R"({"stage_num":7,"diamond_amount":30,"total_stage_count":7})";
  std::ofstream(m_Dir / "data" / "savedata.json") << shippedSave;
  const Outcome run = Play("--autoplay correct --stages 1 --pack " + (m_Dir / "three.csv").string());
  ASSERT_EQ(run.Code, 0) << run.Output;
  std::multiset<std::string> asked;
  for (const json& e : Events(m_Dir / "events.jsonl"))
    if (e["event"] == "OnLoadCompleted")
      for (const json& gate : e["gates"]) asked.insert(gate.value("text", std::string("(no text)")));
  EXPECT_EQ(asked, (std::multiset<std::string>{"What is 2 + 3?", "Which planet is called \"the red planet\"?",
                                               "What colour is a clear daytime sky?"}));
  EXPECT_EQ(ReadAll(m_Dir / "data" / "savedata.json"), shippedSave);
  const json progress = json::parse(ReadAll(m_Dir / "data" / "pack-three.json"));
  EXPECT_EQ(progress["stage_num"], 2);

  // A broken pack is refused with its line named, and the shipped questions play from the saved stage 7.
  fs::create_directories(m_Dir / "data" / "packs");
  std::ofstream(m_Dir / "data" / "packs" / "broken.csv") << "question,correct,wrong1,wrong2,wrong3\nWhat?,a,a,,\n";
  const Outcome refused = Play("--autoplay correct --stages 1 --pack broken", "refused.jsonl");
  EXPECT_EQ(refused.Code, 0) << refused.Output;
  EXPECT_NE(refused.Output.find("broken.csv:2: the answer \"a\" is there twice"), std::string::npos) << refused.Output;
  EXPECT_NE(refused.Output.find("stage 7:"), std::string::npos) << refused.Output;
}

// quizrunner's command line, run as a user runs it: each row is a command line,
// the exit code it must end with and a part of what it must print.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int Code = -1;
  std::string Output;  // stdout and stderr together
};

// gl: the run draws with Mesa. Mesa's driver unloads with a few allocations
// left, which the leak checker of a sanitizer build cannot name or suppress in
// a child process; the in-process demo screenshot test covers that path with
// leak checking on.
Result RunQuizrunner(const std::string& args, bool gl = false, const std::string& prefix = "") {
  std::string command =
      std::string(gl ? "ASAN_OPTIONS=detect_leaks=0 " : "") + prefix + QR_QUIZRUNNER + " " + args + " 2>&1";
  Result r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer{};
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) r.Output.append(buffer.data(), n);
  int status = pclose(pipe);
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class QuizrunnerCommandLine : public ::testing::Test {
 protected:
  std::string Dir(const std::string& name) const { return (m_Dir / name).string(); }
  testsupport::TempDir m_Temp;
  const fs::path m_Dir = m_Temp.Path();
};

TEST_F(QuizrunnerCommandLine, MistakesAreUsageErrorsThatExitTwo) {
  struct Case {
    std::string args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"--bogus", "unknown option '--bogus'"},
      {"--check-content --bogus", "unknown option '--bogus'"},
      {"--bogus --check-content", "unknown option '--bogus'"},
      {"--check-content --frames", "--frames needs a value"},
      {"--data-dir --headless", "--data-dir needs a value (DIR), not the option '--headless'"},
      {"--event-log --headless", "not the option '--headless'"},
      {"--headless --event-log", "--event-log needs a value"},
      {"--headless --frames", "--frames needs a value"},
      {"--headless --frames ten", "bad --frames 'ten'"},
      {"--headless --touch-script --demo", "not the option '--demo'"},
      {"--headless stray", "unexpected argument 'stray'"},
      {"--headless --screenshot-at 3", "screenshots need a renderer"},
      {"--headless --offscreen", "exclude each other"},
      {"--headless --frame-log frames.txt", "a frame log needs a renderer"},
  };
  for (const auto& c : cases) {
    Result r = RunQuizrunner(c.args + " --data-dir " + Dir("data"));
    EXPECT_EQ(r.Code, 2) << c.args << "\n" << r.Output;
    EXPECT_NE(r.Output.find(c.says), std::string::npos) << c.args << "\n" << r.Output;
    EXPECT_NE(r.Output.find("Try 'quizrunner --help'"), std::string::npos) << c.args << "\n" << r.Output;
  }
}

TEST_F(QuizrunnerCommandLine, HelpListsTheGamesAndTheHostsOptions) {
  Result r = RunQuizrunner("--help");
  EXPECT_EQ(r.Code, 0);
  for (const char* line : {"--data-dir DIR", "--check-content [DIR]", "--demo", "--event-log FILE", "--frames N",
                           "--screenshot-at F[,F...]", "--headless"})
    EXPECT_NE(r.Output.find(line), std::string::npos) << line << "\n" << r.Output;
}

// One line per frame drawn, its three times in order; a log that cannot be
// written ends the run at once with exit code 1.
TEST_F(QuizrunnerCommandLine, AnOffscreenRunLogsEachFramesTimes) {
  const std::string log = Dir("frames.txt");
  Result r = RunQuizrunner("--offscreen --frames 3 --frame-log " + log + " --data-dir " + Dir("data"), true);
  ASSERT_EQ(r.Code, 0) << r.Output;
  std::ifstream in(log);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "frame step_ms draw_ms frame_ms");
  int64_t frame = 0, lines = 0;
  double step = 0, draw = 0, whole = 0;
  while (in >> frame >> step >> draw >> whole) {
    ++lines;
    EXPECT_EQ(frame, lines);
    EXPECT_GE(step, 0.0);
    EXPECT_GT(draw, 0.0);
    EXPECT_GE(whole + 0.002, step + draw) << frame;  // each rounded to a microsecond
  }
  EXPECT_EQ(lines, 3);
  Result refused =
      RunQuizrunner("--offscreen --frames 3 --frame-log " + Dir("data") + " --data-dir " + Dir("data"), true);
  EXPECT_EQ(refused.Code, 1) << refused.Output;
  EXPECT_NE(refused.Output.find("Frame log not opened"), std::string::npos) << refused.Output;
}

TEST_F(QuizrunnerCommandLine, AHeadlessRunEndsWell) {
  Result r = RunQuizrunner("--headless --frames 3 --data-dir " + Dir("data"));
  EXPECT_EQ(r.Code, 0) << r.Output;
  EXPECT_NE(r.Output.find("frames=3"), std::string::npos) << r.Output;
}

// The seed a launch reports, or "" when it reports none.
std::string ReportedSeed(const std::string& output) {
  const std::string mark = "quizrunner: seed ";
  const size_t at = output.find(mark);
  if (at == std::string::npos) return "";
  const size_t from = at + mark.size();
  return output.substr(from, output.find(' ', from) - from);
}

TEST_F(QuizrunnerCommandLine, ADrawnLaunchSeedsFromTheClockAndSaysSoHeadlessAndAGivenSeedStayFixed) {
  const std::string data = " --frames 2 --data-dir " + Dir("data");
  const std::string first = ReportedSeed(RunQuizrunner("--offscreen --event-log " + Dir("log") + data, true).Output);
  const std::string second = ReportedSeed(RunQuizrunner("--offscreen" + data, true).Output);
  EXPECT_NE(first, "");
  EXPECT_NE(first, second);
  std::ifstream log(Dir("log"));
  std::string line;
  std::getline(log, line);
  EXPECT_NE(line.find("\"event\":\"Seed\",\"seed\":" + first + "}"), std::string::npos) << line;
  EXPECT_EQ(ReportedSeed(RunQuizrunner("--offscreen --seed 5" + data, true).Output), "");
  EXPECT_EQ(ReportedSeed(RunQuizrunner("--headless" + data).Output), "");
}

TEST_F(QuizrunnerCommandLine, AScreenshotThatCannotBeWrittenFailsTheRun) {
  // A file where the folder should be; a folder where the picture should be.
  std::ofstream(Dir("file")) << "x";
  fs::create_directories(Dir("shots/frame_000001.png"));
  struct Case {
    std::string dir;
    int code;
  };
  const std::vector<Case> cases = {
      {Dir("file") + "/sub", 1},
      {Dir("shots"), 1},
      {Dir("fresh/nested"), 0},
  };
  for (const auto& c : cases) {
    Result r = RunQuizrunner("--demo --offscreen --frames 2 --screenshot-at 1 --screenshot-dir " + c.dir, true);
    EXPECT_EQ(r.Code, c.code) << c.dir << "\n" << r.Output;
  }
  EXPECT_TRUE(fs::is_regular_file(Dir("fresh/nested/frame_000001.png")));
}

// Output files named on the command line: a FIFO or a device there is an error
// found at once (exit 2), a file that cannot be created exit 1, a terminal or
// /dev/null is fine. `timeout` turns a run that waits on the FIFO into a failure.
TEST_F(QuizrunnerCommandLine, OutputsThatAreNotFilesAreRefusedAtOnce) {
  ASSERT_EQ(mkfifo(Dir("fifo").c_str(), 0600), 0);
  fs::create_directories(Dir("folder"));
  struct Case {
    std::string args;
    int code;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"--event-log " + Dir("fifo"), 2, "--event-log: \"" + Dir("fifo") + "\" is a FIFO"},
      {"--dump-scene " + Dir("fifo"), 2, "--dump-scene: \"" + Dir("fifo") + "\" is a FIFO"},
      {"--trace " + Dir("fifo"), 2, "--trace: \"" + Dir("fifo") + "\" is a FIFO"},
      {"--event-log " + Dir("folder"), 2, "is a directory"},
      {"--event-log /dev/full", 2, "--event-log: \"/dev/full\" is a character device, not a regular file"},
      {"--dump-scene " + Dir("missing/dump.json"), 1, "--dump-scene: cannot open \""},
      {"--event-log " + Dir("missing/log.jsonl"), 1, "--event-log: cannot open \""},
      {"--event-log /dev/null --dump-scene /dev/null --trace /dev/null", 0, "frames=5"},
  };
  for (const auto& c : cases) {
    Result r =
        RunQuizrunner("--headless --frames 5 --data-dir " + Dir("data") + " " + c.args, false, "timeout -k 2 20 ");
    EXPECT_EQ(r.Code, c.code) << c.args << "\n" << r.Output;
    EXPECT_NE(r.Output.find(c.says), std::string::npos) << c.args << "\n" << r.Output;
  }
}

}  // namespace

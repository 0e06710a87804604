// The event log: channel raises, annotations and own records as JSON lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/frame/EventLog.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/StageEvents.h"
#include "support/CallLog.h"
#include "support/TempDir.h"

namespace {

// Parsing throws on a malformed line, so a broken record fails the test here.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<nlohmann::json> out;
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(EventLogTest, RaisesAnnotationsAndRecordsAreLinesInOrder) {
  const testsupport::TempDir dir;
  const std::string path = dir.File("events.jsonl");
  std::string error;
  ASSERT_TRUE(game::EventLog::Open(path, error)) << error;
  game::StageEvents stage;
  game::PlayerEvents player;
  testsupport::CallLog l;
  stage.OnGoal.Subscribe(l.Note<game::Action>("goal"));
  // The annotation waits for the next raise of the named event. The diamond event raised in
  // between neither takes it nor uses it up.
  game::EventLog::Annotate("OnGoal", {{"stage", 3}});
  player.OnGetDiamond.Invoke();  // not annotated: a plain line
  stage.OnGoal.Invoke();
  stage.OnGoal.Invoke();  // the annotation was used up
  game::EventLog::Record("Save", {{"stage_num", 4}, {"ok", true}});
  // Closed before reading, so that all lines are in the file.
  game::EventLog::Close();
  EXPECT_EQ(l.Count("goal"), 2);

  auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event"], "OnGetDiamond");
  EXPECT_EQ(lines[1]["event"], "OnGoal");
  EXPECT_EQ(lines[1]["stage"], 3);
  EXPECT_FALSE(lines[2].contains("stage"));
  EXPECT_EQ(lines[3]["event"], "Save");
  EXPECT_EQ(lines[3]["ok"], true);
  for (auto& j : lines) {
    EXPECT_TRUE(j.contains("frame"));
    EXPECT_TRUE(j.contains("time"));
  }
  // The standard keys come first, in this order.
  std::ifstream in(path);
  std::string first;
  // The raw text is read because nlohmann::json sorts object keys by default, so the parsed lines
  // no longer show the written order.
  std::getline(in, first);
  EXPECT_EQ(first.rfind("{\"frame\":", 0), 0u) << first;
}

TEST(EventLogTest, NothingIsWrittenOrKeptWithoutAnOpenLog) {
  // The log is global, so one left open by another test is closed first.
  game::EventLog::Close();
  game::EventLog::Annotate("OnGoal", {{"stage", 1}});
  game::StageEvents stage;
  stage.OnGoal.Invoke();
  EXPECT_FALSE(game::EventLog::IsOpen());
  std::string error;
  // The directory does not exist, so opening fails, and the error has to name the path.
  EXPECT_FALSE(game::EventLog::Open("/nonexistent-dir/x.jsonl", error));
  EXPECT_NE(error.find("cannot open \"/nonexistent-dir/x.jsonl\""), std::string::npos) << error;
}

}  // namespace

/*
 * Reads files from temporary roots through the static Resources calls and checks which paths are
 * accepted, which root wins, how pictures decode in the background and how asynchronous text
 * requests end. Tests that read write their files first and then name the folders with SetRoots;
 * this is static state, so the fixture resets it after each test. A picture knows its size before
 * its pixels are ready, and asking for the pixels completes the decoding. The persistent folder is
 * tested through environment variables, which belong to the whole process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Picture.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::Resources;

namespace {
using testsupport::TempDir;

class ResourcesTest : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the roots no longer name the two folders when their
  // TempDir objects go.
  void TearDown() override { Resources::ResetRoots(); }
  TempDir first, second;
};
}  // namespace

TEST_F(ResourcesTest, PathsThatLeaveTheRootCountAsMissing) {
  // Two dots are refused as a whole path segment, even where the path would stay inside the root
  // (Graphics/..), but not within a name (a..b). The explicit length 3 keeps the zero byte in the
  // string; without it the text would end after "a".
  const std::pair<std::string, bool> cases[] = {
      {"Graphics/a", true},
      {"DataTable/QuizRangeTable", true},
      {"a..b/c", true},
      {"../secret", false},
      {"Graphics/../../etc/passwd", false},
      {"/etc/passwd", false},
      {std::string("a\0b", 3), false},
      {"", false},
      {"Graphics\\x", false},
      {"Graphics/..", false},
  };
  for (const auto& [path, ok] : cases) EXPECT_EQ(Resources::IsConfinedPath(path), ok) << path;

  first.Write("secret.png", "x");
  Resources::SetRoots({(first.Path() / "Graphics").string()});
  EXPECT_EQ(Resources::ReadPicture("../secret"), nullptr);
  EXPECT_EQ(Resources::ReadText("../secret"), std::nullopt);
}

TEST_F(ResourcesTest, FirstRootHoldingTheFileWinsAndPicturesDecode) {
  first.Write("DataTable/T.json", "first");
  second.Write("DataTable/T.json", "second");
  second.Write("DataTable/Only.json", "only in second");
  Resources::SetRoots({first.Path().string(), second.Path().string()});
  // Paths carry no extension: texts are found as .json and pictures as .png. T differs between the
  // roots, so its content tells which root was read.
  EXPECT_EQ(Resources::ReadText("DataTable/T"), "first");
  EXPECT_EQ(Resources::ReadText("DataTable/Only"), "only in second");

  fs::create_directories(second.Path() / "Graphics");
  engine::Picture pic(2, 3, std::vector<uint8_t>(2 * 3 * 4, 200));
  ASSERT_TRUE(pic.SavePng((second.Path() / "Graphics" / "p.png").string()));
  const auto loaded = Resources::ReadPicture("Graphics/p");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Width(), 2);
  EXPECT_EQ(loaded->Height(), 3);
  EXPECT_EQ(Resources::ReadPicture("Graphics/none"), nullptr);
}

TEST_F(ResourcesTest, PicturesDecodeInTheBackgroundToTheSamePixelsOrATransparentStandIn) {
  engine::LogCapture log;
  fs::create_directories(first.Path() / "Graphics");
  // Large enough for its pixels to be given back on a worker.
  std::vector<uint8_t> rgba(160 * 120 * 4);
  // The pattern repeats every 251 bytes, which does not divide the row length of 160 * 4 = 640, so
  // neighbouring rows differ and a shifted row would show.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7 % 251);
  const fs::path good = first.Path() / "Graphics" / "good.png";
  ASSERT_TRUE(engine::Picture(160, 120, rgba).SavePng(good.string()));
  std::ifstream in(good, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The PNG signature and header chunk take 33 bytes, so the first 80 still give the size 160 x
  // 120.
  first.Write("Graphics/cut.png", bytes.substr(0, 80));  // header intact, pixels missing
  first.Write("Graphics/text.png", "not a picture at all");
  Resources::SetRoots({first.Path().string()});

  for (int i = 0; i < 16; ++i) Resources::ReadPicture("Graphics/good");  // dropped unread: nothing waits for them
  auto original = Resources::ReadPicture("Graphics/good");
  const engine::Picture early = *original;  // outlives the picture it copies
  while (!original->IsDecoded()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  original.reset();  // decoded, never asked for
  const auto loaded = Resources::ReadPicture("Graphics/good");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Width(), 160);  // known before the pixels are
  EXPECT_EQ(loaded->Height(), 120);
  EXPECT_TRUE(loaded->IsValid());
  const engine::Picture copy = *loaded;  // a copy shares the decoding
  // Nothing polls IsDecoded() before this call: Pixels() has to return the finished pixels itself,
  // whether or not the worker is done.
  EXPECT_EQ(loaded->Pixels(), rgba);
  EXPECT_TRUE(loaded->IsDecoded());
  EXPECT_EQ(copy.Pixels(), rgba);
  EXPECT_EQ(early.Pixels(), rgba);

  const auto cut = Resources::ReadPicture("Graphics/cut");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->Pixels(), std::vector<uint8_t>(160 * 120 * 4, 0));
  EXPECT_EQ(log.CountContaining("cut.png\" could not be decoded"), 1);
  EXPECT_EQ(Resources::ReadPicture("Graphics/text"), nullptr);
}

TEST_F(ResourcesTest, AsyncRequestCompletesWithTextOrAReason) {
  first.Write("DataTable/T.json", "{\"a\":1}");
  Resources::SetRoots({first.Path().string()});
  auto found = Resources::ReadTextAsync("DataTable/T");
  auto missing = Resources::ReadTextAsync("DataTable/Missing");
  // Gives up after 2000 sleeps of at least 1 ms each, so a request that never ends fails the
  // asserts below instead of hanging the run.
  for (int i = 0; i < 2000 && !(found->IsDone() && missing->IsDone()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(found->IsDone());
  ASSERT_NE(found->Text(), nullptr);
  EXPECT_EQ(*found->Text(), "{\"a\":1}");
  ASSERT_TRUE(missing->IsDone());
  EXPECT_EQ(missing->Text(), nullptr);
  EXPECT_FALSE(missing->Error().empty());
}

// On fixed frames a load ends at the first poll, large file or missing one, so a
// run never depends on how fast the worker was.
TEST_F(ResourcesTest, OnFixedFramesARequestIsCompleteAtItsFirstPoll) {
  first.Write("DataTable/Big.json", std::string(4 << 20, 'x'));
  Resources::SetRoots({first.Path().string()});
  engine::EngineSettings settings;
  settings.FixedFrames = true;
  engine::Engine engine(settings);
  auto big = Resources::ReadTextAsync("DataTable/Big");
  auto missing = Resources::ReadTextAsync("DataTable/Missing");
  // No frame is stepped and nothing sleeps between request and poll, so IsDone() itself has to see
  // the 4 MiB load through.
  EXPECT_TRUE(big->IsDone());
  ASSERT_NE(big->Text(), nullptr);
  EXPECT_EQ(big->Text()->size(), size_t{4} << 20);
  EXPECT_TRUE(missing->IsDone());
  EXPECT_EQ(missing->Text(), nullptr);
}

TEST(ApplicationPathsTest, PersistentPathFollowsXdgUnlessOverriddenAndIsCreated) {
  TempDir dir;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the pointer from getenv. Afterwards the old pointer
  // serves only to tell whether the variable was set.
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  EXPECT_EQ(engine::ApplicationPaths::PersistentDir(), (dir.Path() / "quizrunner").string());
  EXPECT_TRUE(fs::is_directory(dir.Path() / "quizrunner"));

  // The override wins although XDG_DATA_HOME is still set, and both missing folder levels are
  // created.
  engine::ApplicationPaths::SetPersistentDir((dir.Path() / "custom" / "deep").string());
  EXPECT_EQ(engine::ApplicationPaths::PersistentDir(), (dir.Path() / "custom" / "deep").string());
  EXPECT_TRUE(fs::is_directory(dir.Path() / "custom" / "deep"));
  // Drops the override, which would otherwise hide the fallback to HOME checked below.
  engine::ApplicationPaths::SetPersistentDir("");

  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", dir.Path().c_str(), 1);
  EXPECT_EQ(engine::ApplicationPaths::PersistentDir(), (dir.Path() / ".local/share/quizrunner").string());
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

// Reading whole files (FileText), scripted input (TouchScript) and the game clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/FileText.h"
#include "engine/core/OutputFile.h"
#include "engine/core/Time.h"
#include "engine/core/TouchScript.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::FileText;
using engine::TouchScript;

namespace {

using Folder = testsupport::TempDir;

// Returns the message of the error, or an empty string if the script loaded. Searching an empty
// string finds nothing, so a script wrongly accepted fails the caller's check. Other exception
// types pass through and fail the test themselves.
std::string LoadError(const std::string& path) {
  try {
    TouchScript::Load(path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

std::string ParseError(const std::string& text) {
  try {
    TouchScript::Parse(text);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(FileTextTest, ReadsRegularFilesWholeAndRefusesEverythingElseAtOnce) {
  Folder dir;
  // The length is given because the text holds a NUL, where a plain C string would end. With 12
  // bytes here the whole is 100012, hence the 100011 in the message for a cap one byte lower.
  const std::string text = std::string("line\n\0binary", 12) + std::string(100000, 'x');
  auto read = FileText::Read(dir.Write("plain", text));
  ASSERT_TRUE(read.Text) << read.Error;
  EXPECT_EQ(*read.Text, text);
  // An empty file is a success with an empty Text, not a missing one.
  EXPECT_EQ(FileText::Read(dir.Write("empty", "")).Text, std::string());
  fs::create_symlink(dir.File("plain"), dir.File("link"));
  EXPECT_EQ(FileText::Read(dir.File("link")).Text, text);  // a link to a regular file is that file

  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);  // opening it must not wait for a writer
  fs::create_directory(dir.File("folder"));
  // Each entry is a path, the cap to read it with, and the fault and part of the message expected.
  // /dev/zero never ends, so NotRegularFile instead of TooLarge shows that the kind of file is
  // judged before the cap matters.
  const struct {
    std::string path;
    size_t cap;
    FileText::Fault fault;
    std::string error;
  } refused[] = {
      {dir.File("missing"), FileText::DEFAULT_MAX_BYTES, FileText::Fault::Missing, "cannot open \""},
      {dir.File("missing/below"), FileText::DEFAULT_MAX_BYTES, FileText::Fault::Missing, "cannot open \""},
      {dir.File("fifo"), FileText::DEFAULT_MAX_BYTES, FileText::Fault::NotRegularFile,
       "fifo\" is a FIFO, not a regular file"},
      {dir.File("folder"), FileText::DEFAULT_MAX_BYTES, FileText::Fault::NotRegularFile, "folder\" is a directory"},
      {"/dev/zero", FileText::DEFAULT_MAX_BYTES, FileText::Fault::NotRegularFile,
       "\"/dev/zero\" is a character device"},
      {dir.File("plain"), text.size() - 1, FileText::Fault::TooLarge,
       "plain\" is larger than the 100011 bytes allowed"},
  };
  for (const auto& r : refused) {
    const auto result = FileText::Read(r.path, r.cap);
    EXPECT_FALSE(result.Text) << r.path;
    EXPECT_EQ(result.Problem, r.fault) << r.path;
    EXPECT_NE(result.Error.find(r.error), std::string::npos) << result.Error;
  }
  EXPECT_EQ(FileText::Read(dir.File("plain"), text.size()).Text, text);  // exactly at the cap
  // A file whose size says nothing (procfs) is still held to the cap.
  EXPECT_EQ(FileText::Read("/proc/self/status", 16).Problem, FileText::Fault::TooLarge);
}

// Output files: whatever stands at the path, the open answers at once (an
// alarm ends the test if it waits), cuts or appends to a regular file only
// once it is known to be one, and never writes through a refused link.
TEST(OutputFileTest, OpensRegularFilesAndRefusesEverythingElseWithoutWaiting) {
  using engine::OutputFile;
  Folder dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.File("read-fifo").c_str(), 0600), 0);
  // Non-blocking, so that this open returns without a writer. With a reader present, opening the
  // FIFO for writing can succeed, so this case is refused only if the file's kind is checked; the
  // FIFO without a reader covers an open that would wait or fail.
  const int reader = ::open(dir.File("read-fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  fs::create_directory(dir.File("folder"));
  dir.Write("old", "old content\n");
  fs::create_symlink(dir.File("old"), dir.File("link"));
  fs::create_symlink(dir.File("nowhere"), dir.File("dangling"));
  // The first set keeps the defaults, which cut an existing file, and each of the others changes
  // only what its cases need.
  OutputFile::Rules replace, append, ownFile, named;
  append.How = OutputFile::Mode::Append;
  ownFile.How = OutputFile::Mode::Append;
  ownFile.FollowLinks = false;
  // This also admits /dev/null, as the last case shows, but not /dev/full, a FIFO or a folder.
  named.AllowTerminal = true;
  // The order matters, as the cases share the file "old": replacing leaves one "new\n", appending
  // makes two, and appending through the link makes three. Moving a case changes the content
  // expected of those after it.
  const struct {
    std::string path;
    OutputFile::Rules rules;
    OutputFile::Fault fault;
    std::string says;  // in the error, or the file's content after writing "new\n"
  } cases[] = {
      {dir.File("fresh"), replace, OutputFile::Fault::None, "new\n"},
      {dir.File("old"), replace, OutputFile::Fault::None, "new\n"},
      {dir.File("old"), append, OutputFile::Fault::None, "new\nnew\n"},
      {dir.File("link"), append, OutputFile::Fault::None, "new\nnew\nnew\n"},
      {dir.File("link"), ownFile, OutputFile::Fault::NotRegularFile, "link\" is a symbolic link"},
      {dir.File("dangling"), ownFile, OutputFile::Fault::NotRegularFile, "dangling\" is a symbolic link"},
      {dir.File("fifo"), named, OutputFile::Fault::NotRegularFile, "fifo\" is a FIFO"},
      {dir.File("read-fifo"), named, OutputFile::Fault::NotRegularFile, "read-fifo\" is a FIFO, not a regular file"},
      {dir.File("folder"), named, OutputFile::Fault::NotRegularFile, "folder\" is a directory"},
      {dir.File("missing/below"), named, OutputFile::Fault::CannotOpen, "cannot open \""},
      {"/dev/full", named, OutputFile::Fault::NotRegularFile, "\"/dev/full\" is a character device"},
      {"/dev/null", replace, OutputFile::Fault::NotRegularFile, "\"/dev/null\" is a character device"},
      {"/dev/null", named, OutputFile::Fault::None, ""},
  };
  ::alarm(20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const OutputFile::Opened out = OutputFile::Open(c.path, c.rules);
    EXPECT_EQ(out.Problem, c.fault) << out.Error;
    // A negative Fd marks a refusal. There is then nothing to write to or close, and says is a
    // part of the error.
    if (out.Fd < 0) {
      EXPECT_NE(out.Error.find(c.says), std::string::npos) << out.Error;
      continue;
    }
    std::string error;
    EXPECT_TRUE(OutputFile::WriteAll(out.Fd, "new\n", error)) << error;
    ::close(out.Fd);
    // /dev/null accepts the write but has no content to read back.
    if (out.IsRegular) {
      EXPECT_EQ(dir.Read(fs::path(c.path).filename().string()), c.says);
    }
  }
  ::alarm(0);
  ::close(reader);
  // Refusing the dangling link must not have created its target on the way.
  EXPECT_FALSE(fs::exists(dir.File("nowhere")));
  // The refused open through "link" came after the third append and must have neither cut the file
  // nor added to it.
  EXPECT_EQ(dir.Read("old"), "new\nnew\nnew\n");
}

TEST(TouchScriptTest, ScriptsThatAreNotRegularFilesAreErrors) {
  Folder dir;
  fs::create_directory(dir.File("folder"));
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  EXPECT_NE(LoadError(dir.File("folder")).find("is a directory, not a regular file"), std::string::npos);
  EXPECT_NE(LoadError(dir.File("fifo")).find("is a FIFO"), std::string::npos);
  EXPECT_NE(LoadError("/dev/zero").find("is a character device"), std::string::npos);
  EXPECT_NE(LoadError(dir.File("none")).find("touch script: cannot open"), std::string::npos);
  EXPECT_EQ(TouchScript::Load(dir.Write("ok", "3 key A\n")).LastFrame(), 3);
}

TEST(TouchScriptTest, FramesAndCountsBeyondTheLimitsAreErrorsNotOverflows) {
  // The numbers fail at different stages. 9223372036854775807 fits 64 bits but adding a count to
  // it would overflow; 99999999999999999999 does not fit at all, so it is not even read as a frame
  // number; 2147483647 fits 32 bits but is over the limit; 1e400 is beyond a double. The last
  // script also shows that lines are counted, as its first line is good.
  const std::pair<const char*, const char*> bad[] = {
      {"9223372036854775807 hold A 1", "line 1: expected a frame from 1 to 1000000000"},
      {"1000000001 key A", "expected a frame from 1"},
      {"99999999999999999999 up", "line 1: expected a frame number"},
      {"-9223372036854775808 up", "expected a frame from 1"},
      {"0 up", "expected a frame from 1"},
      {"1 hold A 2147483647", "line 1: expected a frame count from 1 to 1000000000"},
      {"1 hold A 99999999999", "expected a frame count"},
      {"1 hold A 0", "expected a frame count"},
      {"1 hold A -5", "expected a frame count"},
      {"1 up\n2 down 1e400 3", "line 2: expected x and y"},
  };
  for (const auto& [text, error] : bad) EXPECT_NE(ParseError(text).find(error), std::string::npos) << text;

  // At the limits a script is fine, and the held key ends where it should.
  TouchScript s = TouchScript::Parse("1000000000 hold A 1000000000\n");
  // The start plus the count, which still fits a signed 32-bit number.
  EXPECT_EQ(s.LastFrame(), 2'000'000'000);
  TouchScript held = TouchScript::Parse("2 hold B 3");
  int frames = 0;
  // The key is held on frames 2, 3 and 4. Asking on to frame 6 would count 5 if it were never let
  // go.
  for (int64_t f = 1; f <= 6; ++f) frames += held.FrameInput(f, {100, 200}).KeysHeld.count(engine::Key::B) ? 1 : 0;
  EXPECT_EQ(frames, 3);
}

TEST(GameClockTest, GameTimeDoesNotDriftOverLongRuns) {
  engine::Engine e;
  const int frames = 2000000;
  const float dt = 1.f / 30.f;
  for (int i = 0; i < frames; ++i) e.Step(dt);
  // Built from the float dt widened to double, so that the rounding of 1/30 itself is not counted
  // as drift.
  const double expected = double(frames) * double(dt);  // 66666.7 s
  // A float sum read 68089.6 here; now only the float hand-out rounds (a step of 0.008).
  EXPECT_NEAR(engine::Time::GameTime(), expected, 0.01);
  // The fixed clock must agree with its own number of 0.02 s steps. The tolerance is about 0.067
  // s, a little over three steps in a run of 66666.7 s.
  EXPECT_NEAR(engine::Time::Mutable().FixedTime, double(e.FixedStepCount()) * 0.02, 1e-6 * expected);
}

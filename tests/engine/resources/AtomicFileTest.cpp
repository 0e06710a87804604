/*
 * Checks on real files that saving replaces a file whole and that one holder at a time has the
 * data folder's lock. The write tests count folder entries as well as reading content, so a
 * temporary left behind shows up. One test races two writers against a reader, and the lock test
 * plays the second game by opening the lock file again in the same process.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/AtomicFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::AtomicFile;

namespace {

using Folder = testsupport::TempDir;

// A failed read becomes a text that the tests never write, so it fails a comparison or counts as
// torn instead of passing unnoticed.
std::string Read(const std::string& path) { return AtomicFile::Read(path, 1 << 20).Text.value_or("<unreadable>"); }

}  // namespace

TEST(AtomicFileTest, ReplacesWholeFileAndSurvivesAnInterruptedWrite) {
  Folder dir;
  const std::string path = dir.File("save.json");
  std::string error;
  ASSERT_TRUE(AtomicFile::Write(path, "a much longer first content", error)) << error;
  // The second text is shorter on purpose: writing over the old file in place would leave the tail
  // of the longer one behind.
  ASSERT_TRUE(AtomicFile::Write(path, "short", error)) << error;
  EXPECT_EQ(Read(path), "short");
  EXPECT_EQ(dir.Entries(), 1);

  // A crash after the temporary file is complete but before the rename.
  EXPECT_FALSE(AtomicFile::Write(path, "new", error, [] { return false; }));
  // The callback returned false, which stops the write before the rename, so the old content must
  // still be there beside the finished temporary.
  EXPECT_EQ(Read(path), "short");
  EXPECT_EQ(dir.Entries(), 2);  // the killed run's temporary stays until the owner clears it
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(path), 1);
  EXPECT_EQ(dir.Entries(), 1);

  // The parent folder does not exist, so the temporary cannot be created, and the error has to
  // name that step.
  EXPECT_FALSE(AtomicFile::Write((dir.Path() / "no" / "dir" / "f").string(), "x", error));
  EXPECT_NE(error.find("temporary"), std::string::npos) << error;
}

TEST(AtomicFileTest, TemporaryNamesAreOnlyTheWritersOwn) {
  // The suffix must be exactly six characters: a1B2c3 passes, while five, seven or none are
  // refused. Being too generous here could let a cleanup take another file's data.
  const std::pair<const char*, bool> names[] = {
      {".save.json.tmp-a1B2c3", true},   {"save.json.tmp", true},    {".save.json.tmp-a1B2c", false},
      {".save.json.tmp-a1B2c3d", false}, {"save.json", false},       {".other.json.tmp-a1B2c3", false},
      {"save.json.rejected", false},     {".save.json.tmp-", false},
  };
  for (const auto& [name, temporary] : names)
    EXPECT_EQ(AtomicFile::IsTemporaryName("save.json", name), temporary) << name;
}

TEST(AtomicFileTest, TwoWritersRacingNeverTearTheFile) {
  Folder dir;
  const std::string path = dir.File("save.json");
  // The texts differ in both letter and length, so a mixture or a cut-off piece equals neither and
  // counts as torn.
  const std::string a = std::string(200, 'a'), b = std::string(120, 'b');
  std::string error;
  // Written before the threads start, so the reader finds a complete file from its first read.
  ASSERT_TRUE(AtomicFile::Write(path, a, error)) << error;
  std::atomic<int> failures{0}, torn{0}, reads{0};
  std::atomic<bool> done{false};
  auto writer = [&](const std::string& text) {
    std::string e;
    for (int i = 0; i < 150; ++i)
      if (!AtomicFile::Write(path, text, e)) ++failures;
  };
  std::thread reader([&] {
    while (!done) {
      const std::string seen = Read(path);
      ++reads;
      if (seen != a && seen != b) ++torn;
    }
  });
  std::thread first(writer, a), second(writer, b);
  first.join();
  second.join();
  // Set after both writers are joined, so the reader keeps going through the whole race.
  done = true;
  reader.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_EQ(dir.Entries(), 1);
}

TEST(ApplicationPathsTest, OneGameAtATimeHoldsTheDataFolderLock) {
  Folder dir;
  engine::ApplicationPaths::SetPersistentDir(dir.Path().string());
  std::string message;
  ASSERT_EQ(engine::ApplicationPaths::LockPersistentDir(message), engine::ApplicationPaths::DataLock::Held) << message;
  EXPECT_EQ(engine::ApplicationPaths::LockPersistentDir(message), engine::ApplicationPaths::DataLock::Held);
  // Another open of the lock file (another game) cannot take it while it is held.
  const int other = ::open(dir.File(".lock").c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  // An flock lock belongs to the open file, not the process, so this second descriptor competes as
  // another game would. LOCK_NB makes it fail at once instead of waiting for a lock this same
  // thread holds.
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
  engine::ApplicationPaths::UnlockPersistentDir();
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  // The other descriptor took the lock just after it was released, so asking again must report the
  // other holder.
  EXPECT_EQ(engine::ApplicationPaths::LockPersistentDir(message), engine::ApplicationPaths::DataLock::HeldByOther);
  EXPECT_NE(message.find("another running game is using the data folder"), std::string::npos) << message;
  ::close(other);

  // A lock file planted as a link is refused, and its target left alone.
  Folder victim;
  std::ofstream(victim.File("target")) << "precious";
  Folder planted;
  fs::create_symlink(victim.File("target"), planted.File(".lock"));
  engine::ApplicationPaths::SetPersistentDir(planted.Path().string());
  EXPECT_EQ(engine::ApplicationPaths::LockPersistentDir(message), engine::ApplicationPaths::DataLock::Unavailable);
  EXPECT_EQ(Read(victim.File("target")), "precious");
  engine::ApplicationPaths::SetPersistentDir("");
}

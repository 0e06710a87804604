/*
 * Follows the player's progress to savedata.json and back, through good files, damaged ones, files
 * of the wrong kind and a folder that another game holds. The tests put numbers into a shared
 * GameProgressData asset, let the SaveDataManager save or load it, and compare the asset, the
 * bytes on disk and the captured log. A save goes through a temporary that is renamed over the old
 * file, at once or in the background after BeginSaving(). A load finishes pending saves first and
 * replaces values it cannot take with usable ones. Saving works only for the game that holds the
 * folder's lock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <limits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ApplicationPaths.h"
#include "game/data/SaveDataManager.h"
#include "support/EngineFixture.h"
#include "tests/game/data/DataTestSupport.h"

using namespace game;

namespace {
// Neither pointer is owned here: progress belongs to the engine's shared assets and manager to a
// scene object, and manager reads and writes that one asset.
class SaveDataManagerTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::ApplicationPaths::SetPersistentDir(dir.Str());
    progress = &Eng().SharedAssets().Add<GameProgressData>(GameProgressData::ASSET_NAME);
    manager = &EmptyScene().CreateObject("Save").Add<SaveDataManager>();
    manager->SetGameProgressData(progress);
  }
  void TearDown() override {
    // The engine goes first, so a manager that still has a save pending ends while the scratch
    // folder is in force.
    EngineFixture::TearDown();
    engine::ApplicationPaths::SetPersistentDir("");
  }
  void ExpectProgress(int stage, int diamonds, int total) {
    EXPECT_EQ(progress->StageNumber(), stage);
    EXPECT_EQ(progress->DiamondAmount(), diamonds);
    EXPECT_EQ(progress->TotalStageCount(), total);
  }

  // Any name with .tmp in it counts, so both savedata.json.tmp and .savedata.json.tmp-AAAAAA are
  // found.
  int LeftoverTemporaries() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      n += e.path().filename().string().find(".tmp") != std::string::npos;
    return n;
  }
  // The log is cleared after the file is written, so later counts cover this one load; rejected
  // copies from earlier loads stay.
  void Load(const std::string& text) {
    dir.Write("savedata.json", text);
    Logs().Clear();
    manager->LoadSaveData();
  }

  datatest::TempDir dir;
  GameProgressData* progress = nullptr;
  SaveDataManager* manager = nullptr;
};
}  // namespace

TEST_F(SaveDataManagerTest, UnreadableFilesGiveTheFreshRecordAndAreLeftAlone) {
  const std::pair<const char*, const char*> cases[] = {{"no file", nullptr},
                                                       {"not json", "{stage_num:3"},
                                                       {"not an object", "[1,2,3]"},
                                                       {"wrong type", R"({"stage_num":"3"})"},
                                                       {"empty", ""}};
  for (const auto& [label, text] : cases) {
    std::filesystem::remove(dir.Path() / "savedata.json");
    if (text) dir.Write("savedata.json", text);
    // Stage 7 and the cleared flag are there to be overwritten: without them a load that did
    // nothing would pass too, because 1, 0, 1 is also the starting state.
    progress->SetStageNumber(7);
    manager->SetIsSaveDataLoadComplete(false);
    manager->LoadSaveData();
    EXPECT_TRUE(manager->IsSaveDataLoadComplete()) << label;
    ExpectProgress(1, 0, 1);
    if (text) {
      EXPECT_EQ(dir.Read("savedata.json"), text) << label;
    }
  }
}

TEST_F(SaveDataManagerTest, SaveWritesTheCompactRecordAndReplacesALongerFile) {
  // The old file is more than 300 bytes long, so a save that wrote over it without shortening it
  // would leave old text behind the new record.
  dir.Write("savedata.json",
            std::string(300, ' ') + R"({"stage_num":9,"diamond_amount":999999,"total_stage_count":99})");
  progress->SetStageNumber(3);
  progress->SetDiamondAmount(5);
  progress->SetTotalStageCount(3);
  EXPECT_TRUE(manager->SaveCurrentProgress());
  EXPECT_EQ(dir.Read("savedata.json"), R"({"stage_num":3,"diamond_amount":5,"total_stage_count":3})");
  EXPECT_EQ(LeftoverTemporaries(), 0);

  progress->SetStageNumber(1);
  manager->LoadSaveData();
  ExpectProgress(3, 5, 3);
}

TEST_F(SaveDataManagerTest, BackgroundSavesAreFinishedInOrderBeforeTheNextLoadAndAtTheEnd) {
  for (int stage = 2; stage <= 6; ++stage) {  // each save finishes the one before it
    progress->SetStageNumber(stage);
    ASSERT_TRUE(manager->BeginSaving());
  }
  // The last save was begun at stage 6. Changing the stage afterwards must not reach it, so the
  // load has to bring the 6 back.
  progress->SetStageNumber(1);
  manager->LoadSaveData();  // reads what the last save wrote, not an older file
  ExpectProgress(6, 0, 1);
  EXPECT_FALSE(manager->IsSaving());
  EXPECT_EQ(LeftoverTemporaries(), 0);

  progress->SetStageNumber(8);
  ASSERT_TRUE(manager->BeginSaving());
  engine::Destroy(manager->Owner());
  Eng().Step(1.f / 30.f);  // the manager goes: its pending save is written first
  EXPECT_EQ(dir.Read("savedata.json"), R"({"stage_num":8,"diamond_amount":0,"total_stage_count":1})");
}

TEST_F(SaveDataManagerTest, OutOfRangeValuesAndMissingKeysAreMended) {
  // Stage -2 becomes 1 and -5 diamonds become 0, with one warning each; the missing key is filled
  // in without a warning.
  dir.Write("savedata.json", R"({"stage_num":-2,"diamond_amount":-5})");
  manager->LoadSaveData();
  ExpectProgress(1, 0, 1);  // total_stage_count missing: fresh value
  EXPECT_EQ(Logs().CountLevel(engine::LogLevel::Warning), 2);

  // A negative total becomes 0, unlike a missing one, which becomes 1. Stage 12 passes the load
  // because the number of stages is not known yet; CheckStageNumber then sends it back to 1 and
  // leaves the other counts alone.
  dir.Write("savedata.json", R"({"stage_num":12,"diamond_amount":4,"total_stage_count":-1})");
  manager->LoadSaveData();
  ExpectProgress(12, 4, 0);
  manager->CheckStageNumber(10);  // once the range table is known
  ExpectProgress(1, 4, 0);
  EXPECT_EQ(Logs().CountContaining("Saved stage 12 is beyond the 10 stages"), 1);
  manager->CheckStageNumber(10);
  EXPECT_EQ(Logs().CountContaining("Saved stage"), 1);
}

TEST_F(SaveDataManagerTest, AFailedWriteIsLoggedAndKeepsTheOldFile) {
  dir.Write("savedata.json", R"({"stage_num":2,"diamond_amount":1,"total_stage_count":2})");
  // The save file's name is taken by a folder: the rename cannot replace it.
  std::filesystem::rename(dir.Path() / "savedata.json", dir.Path() / "kept.json");
  std::filesystem::create_directories(dir.Path() / "savedata.json" / "x");
  progress->SetStageNumber(5);
  EXPECT_FALSE(manager->SaveCurrentProgress());
  EXPECT_EQ(Logs().CountContaining("Could not save the progress to \"" + dir.Str() + "/savedata.json\""), 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "savedata.json" / "x"));
  EXPECT_EQ(LeftoverTemporaries(), 0);
}

TEST_F(SaveDataManagerTest, LockTestAndDeleteTouchOnlyWhatTheyName) {
  EXPECT_TRUE(manager->IsSaveFileLocked());  // missing counts as locked
  dir.Write("savedata.json", "{}");
  EXPECT_FALSE(manager->IsSaveFileLocked());
  // flock belongs to the open file, not to the process, so this second descriptor conflicts with
  // the manager's own test just as another program would.
  const int fd = ::open((dir.Path() / "savedata.json").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(manager->IsSaveFileLocked());
  ::close(fd);

  datatest::TempDir appData;
  // DeleteSaveData() looks in the Resources folder under the content directory, not in the
  // persistent folder, so the save in use must outlive it. The old content directory is put back
  // at the end because the setting is shared.
  const std::string oldData = engine::ApplicationPaths::ContentDir();
  engine::ApplicationPaths::SetContentDir(appData.Str());
  manager->DeleteSaveData();  // no Resources folder: nothing happens
  appData.Write("Resources/savedata.json", "{}");
  manager->DeleteSaveData();
  EXPECT_FALSE(std::filesystem::exists(appData.Path() / "Resources/savedata.json"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "savedata.json"));
  engine::ApplicationPaths::SetContentDir(oldData);
}

TEST_F(SaveDataManagerTest, BadValuesAreLoggedKeptAsideAndNeverWrap) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* text;
    int stage, diamonds, total;  // after loading
    const char* logged;
  };
  // A value that is no integer falls back to the field's fresh value, so 2.9 gives stage 1 and not
  // 2. An integer that is too large is held at the nearest end of int32: 4294967298, which is 2^32
  // + 2, would otherwise wrap to 2, and 18446744073709551615 would turn into -1. A number beyond
  // double breaks the JSON itself, so the whole record starts fresh.
  const Case cases[] = {
      {R"({"stage_num":2,"diamond_amount":true,"total_stage_count":2})", 2, 0, 2,
       "diamond_amount true is not an integer, using 0"},
      {R"({"stage_num":2.9,"diamond_amount":4,"total_stage_count":2})", 1, 4, 2,
       "stage_num 2.9 is not an integer, using 1"},
      {R"({"stage_num":3,"diamond_amount":4294967298,"total_stage_count":2})", 3, kMax, 2,
       "diamond_amount 4294967298 is beyond the int range, using 2147483647"},
      {R"({"stage_num":3,"diamond_amount":5,"total_stage_count":9223372036854775808})", 3, 5, kMax,
       "total_stage_count 9223372036854775808 is beyond the int range"},
      {R"({"stage_num":3,"diamond_amount":18446744073709551615,"total_stage_count":3})", 3, kMax, 3,
       "beyond the int range"},
      {R"({"stage_num":3,"diamond_amount":-9223372036854775808,"total_stage_count":3})", 3, 0, 3,
       "using -2147483648"},  // then mended to 0 like any negative count
      {R"({"stage_num":3,"diamond_amount":1e30,"total_stage_count":3})", 3, 0, 3,
       "diamond_amount 1e+30 is not an integer"},
      {R"({"stage_num":"3","diamond_amount":5,"total_stage_count":3})", 1, 5, 3, "stage_num \"3\" is not an integer"},
      {R"({"stage_num":1e400})", 1, 0, 1, "not JSON (line 1, column "},
      {R"({"stage_num":-1e330})", 1, 0, 1, "number overflow"},
      {"[1,2,3]", 1, 0, 1, "not a JSON object; starting from a fresh record"},
  };
  for (const auto& c : cases) {
    // The name has to be free again, or this case's copy would go under a numbered name and the
    // comparison below would read the previous one.
    std::filesystem::remove(dir.Path() / "savedata.json.rejected");
    Load(c.text);
    EXPECT_TRUE(manager->IsSaveDataLoadComplete()) << c.text;
    ExpectProgress(c.stage, c.diamonds, c.total);
    EXPECT_EQ(Logs().CountContaining(c.logged), 1) << c.text;
    // The file is left as it was, and its bytes are kept where the next save cannot reach them.
    EXPECT_EQ(dir.Read("savedata.json"), c.text);
    EXPECT_EQ(dir.Read("savedata.json.rejected"), c.text);
    EXPECT_EQ(Logs().CountContaining("Kept the save file as it was in"), 1) << c.text;
  }
  ASSERT_TRUE(manager->SaveCurrentProgress());
  EXPECT_EQ(dir.Read("savedata.json.rejected"), "[1,2,3]");

  // A clean file is taken as it stands and keeps no copy.
  std::filesystem::remove(dir.Path() / "savedata.json.rejected");
  // The largest int32 is a valid value, so it is neither clamped nor logged.
  Load(R"({"stage_num":4,"diamond_amount":2147483647,"total_stage_count":2147483647})");
  ExpectProgress(4, kMax, kMax);
  EXPECT_EQ(Logs().Lines().size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "savedata.json.rejected"));
}

TEST_F(SaveDataManagerTest, CountersSaturateAtTheTopOfTheRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  progress->SetDiamondAmount(kMax - 1);
  // The first call reaches the maximum exactly and the second must stay there; signed overflow
  // would be undefined behaviour in C++.
  progress->AddDiamondAmount(1);
  progress->AddDiamondAmount(1);
  progress->SetTotalStageCount(kMax);
  progress->AddTotalStageCount(1);
  ExpectProgress(1, kMax, kMax);
  ASSERT_TRUE(manager->SaveCurrentProgress());
  progress->SetDiamondAmount(0);
  manager->LoadSaveData();
  ExpectProgress(1, kMax, kMax);
  EXPECT_EQ(GameProgressData::SaturatingAdd(std::numeric_limits<int32_t>::min(), -1),
            std::numeric_limits<int32_t>::min());
  EXPECT_EQ(GameProgressData::SaturatingAdd(5, -7), -2);
}

TEST_F(SaveDataManagerTest, SaveFilesThatAreNotRegularFilesAreRefusedWithoutWaiting) {
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path&)> plant;
    const char* logged;
  };
  // Reading these without a look at their kind might not end: opening a FIFO waits for a writer
  // and /dev/zero never runs out.
  const Case cases[] = {
      {"FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "is a FIFO, not a regular file"},
      {"device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "is a character device, not a regular file"},
      {"directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "is a directory"},
      {"oversized",
       [](const std::filesystem::path& p) {
         std::ofstream(p) << "{}";
         // truncate stretches the file to 65537 bytes, one more than allowed, without writing
         // them; its first two bytes are still valid JSON.
         ASSERT_EQ(::truncate(p.c_str(), off_t(SaveDataManager::MAX_SAVE_BYTES) + 1), 0);
       },
       "is larger than the 65536 bytes allowed"},
  };
  for (const auto& c : cases) {
    const auto path = dir.Path() / "savedata.json";
    // remove_all is needed because the case before may have left a directory; on a symlink it
    // removes the link and not /dev/zero.
    std::filesystem::remove_all(path);
    std::filesystem::remove(dir.Path() / "savedata.json.rejected");
    c.plant(path);
    Logs().Clear();
    const auto start = std::chrono::steady_clock::now();
    manager->LoadSaveData();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.label;
    ExpectProgress(1, 0, 1);
    EXPECT_EQ(Logs().CountContaining(c.logged), 1) << c.label;
    EXPECT_EQ(Logs().CountContaining("; starting from a fresh record"), 1) << c.label;
  }
  // The oversized file was moved aside, whole; the next save writes a fresh file.
  EXPECT_EQ(std::filesystem::file_size(dir.Path() / "savedata.json.rejected"), SaveDataManager::MAX_SAVE_BYTES + 1);
  EXPECT_TRUE(manager->SaveCurrentProgress());
  EXPECT_EQ(dir.Read("savedata.json"), R"({"stage_num":1,"diamond_amount":0,"total_stage_count":1})");
}

TEST_F(SaveDataManagerTest, PlantedTemporariesAreNeitherFollowedNorOpened) {
  datatest::TempDir victim;
  victim.Write("target", "precious");
  // Links and a FIFO under the names a save used or might use for its temporary.
  std::filesystem::create_symlink(victim.Path() / "target", dir.Path() / "savedata.json.tmp");
  // These names fit the pattern of a save's temporaries. Writing through a link would destroy the
  // target, and opening the FIFO could wait without end, so a save has to create a new file under
  // a name that is not taken.
  std::filesystem::create_symlink(victim.Path() / "target", dir.Path() / ".savedata.json.tmp-AAAAAA");
  ASSERT_EQ(::mkfifo((dir.Path() / ".savedata.json.tmp-BBBBBB").c_str(), 0600), 0);
  dir.Write(".savedata.json.tmp-CCCCCC", "half a save from a killed run");
  progress->SetStageNumber(4);
  ASSERT_TRUE(manager->SaveCurrentProgress());
  EXPECT_EQ(victim.Read("target"), "precious");
  EXPECT_EQ(dir.Read("savedata.json"), R"({"stage_num":4,"diamond_amount":0,"total_stage_count":1})");
  // Progress is kept from other users: the finished file grants them no permission bits.
  EXPECT_EQ((std::filesystem::status(dir.Path() / "savedata.json").permissions() & std::filesystem::perms::others_all),
            std::filesystem::perms::none);

  // The folder's owner clears what killed runs left, removing links without following them.
  manager->LoadSaveData();
  ExpectProgress(4, 0, 1);
  EXPECT_EQ(LeftoverTemporaries(), 0);
  EXPECT_EQ(victim.Read("target"), "precious");
}

TEST_F(SaveDataManagerTest, ASecondGameOnTheSameFolderSaysSoAndNeverWrites) {
  dir.Write("savedata.json", R"({"stage_num":2,"diamond_amount":7,"total_stage_count":2})");
  // The first game holds the folder's lock (its own open file, as another process would).
  const int first = ::open((dir.Path() / ".lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(first, 0);
  ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
  dir.Write(".savedata.json.tmp-DDDDDD", "the first game's save in progress");

  manager->LoadSaveData();
  ExpectProgress(2, 7, 2);  // it plays on from the saved progress
  EXPECT_EQ(Logs().CountContaining("another running game is using the data folder \"" + dir.Str() +
                                   "\": this game plays on without saving its progress"),
            1);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / ".savedata.json.tmp-DDDDDD"));  // not its to clear
  progress->SetStageNumber(3);
  EXPECT_FALSE(manager->SaveCurrentProgress());
  EXPECT_EQ(Logs().CountContaining("Progress not saved"), 1);
  EXPECT_EQ(dir.Read("savedata.json"), R"({"stage_num":2,"diamond_amount":7,"total_stage_count":2})");

  // Once the first game is gone, the next start takes the folder over.
  ::close(first);
  // Loading tries for the lock again. It also puts stage 2 back into the asset, which is why 3 is
  // set once more, and the temporary left by the first game is now cleared.
  manager->LoadSaveData();
  progress->SetStageNumber(3);
  EXPECT_TRUE(manager->SaveCurrentProgress());
  EXPECT_EQ(dir.Read("savedata.json"), R"({"stage_num":3,"diamond_amount":7,"total_stage_count":2})");
  EXPECT_EQ(LeftoverTemporaries(), 0);
}

// Each rejection keeps its own copy: the first stays in "savedata.json.rejected"
// (it most likely holds the progress), later ones are numbered, and the
// numbers stop at the bound, the last name taking the newest.
TEST_F(SaveDataManagerTest, RejectedCopiesKeepTheFirstAndAreBounded) {
  // Three loads more than there are names make the last name be overwritten three times.
  const int32_t total = SaveDataManager::MAX_REJECTED_COPIES + 3;
  const std::string oversized(SaveDataManager::MAX_SAVE_BYTES + 1, '{');
  // The second file is too large and is moved aside rather than copied, which checks that both
  // ways share one numbering.
  auto text = [&](int32_t k) { return k == 2 ? oversized : "{broken " + std::to_string(k); };
  for (int32_t k = 1; k <= total; ++k) Load(text(k));
  auto copy = [](int32_t n) { return std::string("savedata.json.rejected") + (n == 1 ? "" : "." + std::to_string(n)); };
  // Copy 1 carries no number and copy 2 ends in .2; those below the bound are not overwritten by
  // later loads, so copy n still holds text n.
  for (int32_t n = 1; n < SaveDataManager::MAX_REJECTED_COPIES; ++n) EXPECT_EQ(dir.Read(copy(n)), text(n)) << n;
  EXPECT_EQ(dir.Read(copy(SaveDataManager::MAX_REJECTED_COPIES)), text(total));
  int32_t copies = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    copies += e.path().filename().string().rfind("savedata.json.rejected", 0) == 0;
  EXPECT_EQ(copies, SaveDataManager::MAX_REJECTED_COPIES);
}

namespace {
// The engine of a headless or offscreen run: it steps on fixed frames.
class SaveOnFixedFramesTest : public SaveDataManagerTest {
 protected:
  engine::EngineSettings Settings() const override {
    engine::EngineSettings s;
    s.FixedFrames = true;
    return s;
  }
};
}  // namespace

// NEXT STAGE loads once the save is settled; on fixed frames that must not
// depend on how fast the disk was, or two runs with the same flags differ.
TEST_F(SaveOnFixedFramesTest, ASaveIsSettledAtTheFirstAskWhateverTheDisk) {
  for (int stage = 2; stage <= 21; ++stage) {
    progress->SetStageNumber(stage);
    ASSERT_TRUE(manager->BeginSaving());
    // No frame is stepped between the two calls, so the ask itself has to see the save through;
    // the file must then already hold this stage.
    ASSERT_TRUE(manager->IsSaveSettled()) << "stage " << stage;
    EXPECT_EQ(dir.Read("savedata.json"),
              R"({"stage_num":)" + std::to_string(stage) + R"(,"diamond_amount":0,"total_stage_count":1})");
  }
}

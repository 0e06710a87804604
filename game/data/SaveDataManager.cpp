/*
 * Carries progress between GameProgressData and the save file, with m_SaveData as the copy in
 * between. A load reads, parses and mends the file before SetProgressData hands the values to the
 * game; a save takes them back with SetSaveData and writes them as text. BeginSaving leaves a
 * future in m_Writing, and FinishSaving collects it, so both loading and saving call FinishSaving
 * first. Saving is refused while m_UnreadableSave holds a reason or another game has the data
 * lock.
 */
#include "game/data/SaveDataManager.h"

#include "game/data/QuestionPack.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/AtomicFile.h"

namespace game {
namespace {
// Counts and stages the game cannot use are taken as the nearest usable value.
void Mend(game::SaveData& data, const std::string& path) {
  auto warn = [&](const char* key, int32_t from, int32_t to) {
    engine::Log::Warning("Save file \"" + path + "\": " + key + " " + std::to_string(from) +
                         " is out of range, using " + std::to_string(to));
  };
  // Only lower bounds are applied here: -5 diamonds become 0. The upper bound of the stage depends
  // on the table's length, which CheckStageNumber receives later.
  auto mend = [&](const char* key, int32_t& value, int32_t lowest) {
    if (value >= lowest) return;
    warn(key, value, lowest);
    value = lowest;
  };
  mend("stage_num", data.stage_num, 1);
  mend("diamond_amount", data.diamond_amount, 0);
  mend("total_stage_count", data.total_stage_count, 0);
}

// Belongs to the process, not to one manager, so it can still be asked for after the manager that
// saved is gone.
SaveDataManager::SaveOutcome s_LastSaveOutcome = SaveDataManager::SaveOutcome::None;

// Where the next copy of a rejected file goes: the first free name of
// "<path>.rejected", "<path>.rejected.2", ...; when all are taken, the last.
std::string RejectedCopyPath(const std::string& path) {
  const std::string first = path + SaveDataManager::REJECTED_SUFFIX;
  std::string name = first;
  for (int32_t n = 1; n <= SaveDataManager::MAX_REJECTED_COPIES; ++n) {
    name = n == 1 ? first : first + "." + std::to_string(n);
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link counts as a taken name. So does a
    // name that fails with an error other than ENOENT.
    if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
  }
  return name;
}
}  // namespace

SaveDataManager::SaveOutcome SaveDataManager::LastSaveOutcome() { return s_LastSaveOutcome; }

std::string SaveDataManager::GetSavePath() const {
  // A question pack keeps its progress in a file of its own.
  return engine::ApplicationPaths::PersistentDir() + "/" + QuestionPack::ProgressFileName();
}

GameProgressData& SaveDataManager::Progress() const {
  GameProgressData* data = m_GameProgressData.Get();
  // A manager needs SetGameProgressData before its first load or save, else it throws here.
  if (!data) throw std::logic_error("SaveDataManager: no GameProgressData assigned");
  return *data;
}

void SaveDataManager::TakeDataLock() {
  std::string message;
  m_DataLock = engine::ApplicationPaths::LockPersistentDir(message);
  if (m_DataLock == engine::ApplicationPaths::DataLock::HeldByOther)
    engine::Log::Warning(message + ": this game plays on without saving its progress");
  else if (m_DataLock == engine::ApplicationPaths::DataLock::Unavailable)
    engine::Log::Warning("No lock on the data folder (" + message + "); saving anyway");
}

bool SaveDataManager::OwnsDataFolder() const {
  // Unavailable counts as owning, since no other game is known to hold the folder. Before
  // TakeDataLock has run the answer is false.
  return m_DataLock && *m_DataLock != engine::ApplicationPaths::DataLock::HeldByOther;
}

void SaveDataManager::KeepRejectedFile(const std::string& path, const engine::FileText::Result& file) {
  const std::string kept = RejectedCopyPath(path);
  std::string error;
  bool ok = false;
  if (file.Text) {
    // Writes a copy from memory, so the original stays in place until the next save replaces it.
    ok = engine::AtomicFile::Write(kept, *file.Text, error);
  } else if (file.Problem == engine::FileText::Fault::TooLarge) {
    // The text of an oversized file was not kept in memory, so the file itself is moved. The new
    // name only extends the old path, which keeps the rename within one folder.
    ok = std::rename(path.c_str(), kept.c_str()) == 0;
    if (!ok) error = std::strerror(errno);
  } else {
    return;  // a FIFO, a device or a directory holds no progress to keep
  }
  if (ok)
    engine::Log::Warning("Kept the save file as it was in \"" + kept + "\"");
  else
    engine::Log::Error("Could not keep the save file as \"" + kept + "\": " + error);
}

void SaveDataManager::LoadSaveData() {
  // A write still under way could otherwise finish after the read below, and the game would go
  // back to older progress.
  FinishSaving();
  m_IsSaveDataLoadComplete = false;
  TakeDataLock();
  const std::string path = GetSavePath();
  // Only under a lock really held: with Unavailable, a temporary might belong to another game that
  // is writing at this moment.
  if (m_DataLock == engine::ApplicationPaths::DataLock::Held) engine::AtomicFile::RemoveStaleTemporaries(path);
  const engine::FileText::Result file = engine::AtomicFile::Read(path, MAX_SAVE_BYTES);
  if (file.Problem == engine::FileText::Fault::Unreadable) {
    // Progress may be in there: leave the file alone and keep what this game
    // has played so far.
    if (m_UnreadableSave.empty()) {
      engine::Log::Error("Save file \"" + path + "\": " + file.Error +
                         "; it is left as it is and this game plays on without saving its progress");
      // Reached only on the first unreadable load in a row. Later ones skip it, so the progress
      // made since then is not reset at each start of the scene.
      m_SaveData = game::SaveData{};
      SetProgressData();
    }
    // This text does two jobs: the next unreadable load sees it and keeps the progress, and
    // BeginSaving sees it and refuses to write.
    m_UnreadableSave = file.Error;
    m_IsSaveDataLoadComplete = true;
    return;
  }
  m_UnreadableSave.clear();
  std::optional<game::SaveData> loaded;
  std::vector<std::string> problems;
  if (file.Text)
    loaded = game::SaveData::Parse(*file.Text, &problems);
  else if (file.Problem != engine::FileText::Fault::Missing)
    problems.push_back(file.Error);
  for (const std::string& problem : problems) {
    const std::string line = "Save file \"" + path + "\": " + problem;
    if (loaded)
      engine::Log::Warning(line);
    else
      engine::Log::Error(line + "; starting from a fresh record");
  }
  // Has to happen before any save can replace the file. Mend runs afterwards and adds nothing to
  // problems, so a negative count alone makes no copy.
  if (!problems.empty() && OwnsDataFolder()) KeepRejectedFile(path, file);
  if (loaded) Mend(*loaded, path);
  m_SaveData = loaded ? *loaded : game::SaveData{};
  SetProgressData();
  m_IsSaveDataLoadComplete = true;
}

// When BeginSaving refuses, FinishSaving is not called and the result is false.
bool SaveDataManager::SaveCurrentProgress() { return BeginSaving() && FinishSaving(); }

bool SaveDataManager::BeginSaving() {
  // Collects the previous write first, so two writes never run at once and the newer one lands
  // last.
  FinishSaving();
  // Done before the refusals below, so m_SaveData follows the game's progress even when nothing is
  // written.
  SetSaveData();
  // Covers a save that comes before any load.
  if (!m_DataLock) TakeDataLock();
  const std::string path = GetSavePath();
  if (!m_UnreadableSave.empty()) {
    m_LastSaveOk = false;
    s_LastSaveOutcome = SaveOutcome::Skipped;
    return false;
  }
  if (!OwnsDataFolder()) {
    engine::Log::Warning("Progress not saved to \"" + path + "\": another running game owns the data folder");
    m_LastSaveOk = false;
    s_LastSaveOutcome = SaveOutcome::Skipped;
    return false;
  }
  // Path and text are captured as copies, so the writer touches no member and the game may change
  // its progress meanwhile. An empty result means success, which is why a failure without a
  // message becomes "unknown error".
  auto write = [path, bytes = m_SaveData->ToText()] {
    std::string error;
    if (engine::AtomicFile::Write(path, bytes, error)) return std::string();
    return error.empty() ? std::string("unknown error") : error;
  };
#ifdef __EMSCRIPTEN__
  std::promise<std::string> done;  // the page has no threads: written at once
  done.set_value(write());
  m_Writing.Error = done.get_future();
#else
  // The explicit policy matters: a deferred task would run only when waited for, and the
  // zero-length wait_for in IsSaveSettled would never report it ready.
  m_Writing.Error = std::async(std::launch::async, std::move(write));
#endif
  m_Writing.Path = path;
  return true;
}

bool SaveDataManager::FinishSaving() {
  if (!m_Writing.Error.valid()) return m_LastSaveOk;
  // get() leaves the future invalid, so IsSaving turns false and a further call just returns
  // m_LastSaveOk.
  std::string error = m_Writing.Error.get();
  if (error.empty()) {
    std::string why;
    // A write without error is not yet the end: the browser's storage may still be taking it, or
    // may have refused it.
    switch (engine::AtomicFile::StorageState(why)) {
      case engine::AtomicFile::Storage::Stored:
        break;
      case engine::AtomicFile::Storage::Pending:
        m_LastSaveOk = false;
        engine::Log::Warning("Progress written to \"" + m_Writing.Path +
                             "\" but not yet held by the browser's storage: a reload now may lose it");
        return false;
      case engine::AtomicFile::Storage::Failed:
        error = "the browser's storage refused it: " + why;
        break;
    }
  }
  m_LastSaveOk = error.empty();
  s_LastSaveOutcome = m_LastSaveOk ? SaveOutcome::Saved : SaveOutcome::Failed;
  if (!m_LastSaveOk) engine::Log::Error("Could not save the progress to \"" + m_Writing.Path + "\": " + error);
  return m_LastSaveOk;
}

bool SaveDataManager::IsSaveSettled() const {
  if (!m_Writing.Error.valid()) return true;
  // On fixed frames (headless, offscreen, a given frame time) the write is
  // waited for here, so the frame that goes on after it does not depend on how
  // fast the disk was: the same flags give the same run.
  const engine::Engine* running = engine::Engine::Current();
  if (running && running->Settings().FixedFrames) m_Writing.Error.wait();
  // Only polls and does not take the result, so FinishSaving must still be called to learn and log
  // the outcome. A failed write is ready too.
  if (m_Writing.Error.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  std::string why;
  return engine::AtomicFile::StorageState(why) != engine::AtomicFile::Storage::Pending;
}

void SaveDataManager::OnDestroyed() { FinishSaving(); }

void SaveDataManager::DeleteSaveData() {
  std::error_code ec;
  // With an error code passed in, a missing file or a failed removal does not throw.
  std::filesystem::remove(std::filesystem::path(engine::ApplicationPaths::ContentDir()) / "Resources" / SAVE_FILE_NAME,
                          ec);
}

bool SaveDataManager::IsSaveFileLocked() const {
  const int fd = ::open(GetSavePath().c_str(), O_RDWR | O_CLOEXEC);
  // A file that cannot be opened, even one that does not exist yet, is reported as locked.
  if (fd < 0) return true;
  // LOCK_NB makes this a test that does not wait. A lock obtained by it is released again by the
  // close below.
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

void SaveDataManager::CheckStageNumber(int32_t quizRangeRecordCount) {
  GameProgressData& progress = Progress();
  // With 10 records, stages 1 to 10 pass and 11 becomes 1; with 0 records, every stage becomes 1.
  if (progress.StageNumber() >= 1 && progress.StageNumber() <= quizRangeRecordCount) return;
  engine::Log::Warning("Saved stage " + std::to_string(progress.StageNumber()) + " is beyond the " +
                       std::to_string(quizRangeRecordCount) + " stages of the quiz range table, using stage 1");
  progress.SetStageNumber(1);
  // Keeps the copy in step with the progress just changed.
  if (m_SaveData) m_SaveData->stage_num = 1;
}

void SaveDataManager::SetProgressData() {
  // m_SaveData must hold a record here; LoadSaveData sets it before both calls.
  GameProgressData& progress = Progress();
  progress.SetStageNumber(m_SaveData->stage_num);
  progress.SetDiamondAmount(m_SaveData->diamond_amount);
  progress.SetTotalStageCount(m_SaveData->total_stage_count);
}

void SaveDataManager::SetSaveData() {
  const GameProgressData& progress = Progress();
  if (!m_SaveData) m_SaveData.emplace();
  m_SaveData->stage_num = progress.StageNumber();
  m_SaveData->diamond_amount = progress.DiamondAmount();
  m_SaveData->total_stage_count = progress.TotalStageCount();
}

}  // namespace game

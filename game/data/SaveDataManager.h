#pragma once
// Moves the progress between GameProgressData and the save file
// "<persistent data directory>/savedata.json". GameInit has it load at every
// start of the game scene; StageManager has it save at the goal. Nothing else
// touches the file. Main thread; loading reads the file at once, saving may
// write it on a background writer (BeginSaving) so a slow disk does not stall
// a frame.
//
// Loading never fails and never drops progress silently. A file that cannot
// be used at all (not JSON, not an object, not a regular file, larger than
// MAX_SAVE_BYTES) is logged as an error and installs the fresh record (stage 1,
// 0 diamonds, total 1). A value that is not an integer keeps the fresh value,
// one beyond the int range is held to it (SaveData::Parse); each is logged
// as a warning. Whenever something was not taken as it stood, the file's
// bytes are first copied to "savedata.json.rejected" (an oversized file is
// moved there), so the next save cannot lose them; a copy kept earlier stays,
// and the next goes to "savedata.json.rejected.2", up to MAX_REJECTED_COPIES
// names (the last of them is then replaced).
//
// A save file that is there but cannot be read (permission denied, an I/O
// error) may hold progress the game cannot see: it is never replaced. The
// game says so once in an error and plays on from the fresh record without
// saving (each skipped save returns false); its progress stays in memory from
// stage to stage. Once the file can be read again, loading takes it up.
// Values that the rest of the game cannot use are mended with a warning:
// negative counts load as 0, a stage number below 1 loads as 1, and
// CheckStageNumber (called once the quiz range table has loaded) turns a
// stage beyond the table into 1.
//
// One running game owns the data folder: the first load takes the folder's
// advisory lock (ApplicationPaths::LockPersistentDir) and, holding it, removes
// temporaries a killed save left behind. A second game started on the same
// folder says so in a warning and plays on without saving (each skipped save
// is a warning and returns false); it never writes into the folder.
// Saving replaces the file atomically (AtomicFile); a failed write is logged as
// an error naming the path and the reason, and the game goes on. A save counts
// as done only once the lasting storage holds it (AtomicFile::StorageState);
// one the browser has not yet taken when its outcome is asked for is reported
// as not done, with a warning. A save begun
// in the background is finished (waited for) by FinishSaving, by the next load
// or save, and when the manager goes away, so no write is ever lost or
// overtaken by another.
#include <cstdint>
#include <future>
#include <optional>
#include <string>

#include "engine/core/FileText.h"
#include "engine/core/Object.h"
#include "engine/resources/ApplicationPaths.h"
#include "game/data/GameProgressData.h"
#include "game/data/SaveData.h"
#include "game/frame/SingletonComponent.h"

namespace game {

class SaveDataManager : public SingletonComponent<SaveDataManager> {
 public:
  ENGINE_COMPONENT(SaveDataManager)
  static constexpr const char* SAVE_FILE_NAME = "savedata.json";
  static constexpr const char* REJECTED_SUFFIX = ".rejected";
  static constexpr size_t MAX_SAVE_BYTES = 64 * 1024;
  static constexpr int32_t MAX_REJECTED_COPIES = 10;

  // What became of the last save any manager of this process began: nothing
  // yet, written, failed to write, or not attempted (another game owns the
  // folder, or the save file cannot be read). For the end of a run.
  enum class SaveOutcome : int32_t { None, Saved, Failed, Skipped };
  static SaveOutcome LastSaveOutcome();

  void SetGameProgressData(GameProgressData* data) { m_GameProgressData.Reset(data); }
  bool IsSaveDataLoadComplete() const { return m_IsSaveDataLoadComplete; }
  void SetIsSaveDataLoadComplete(bool v) { m_IsSaveDataLoadComplete = v; }
  const std::optional<game::SaveData>& SaveData() const { return m_SaveData; }

  void LoadSaveData();
  // Writes the current progress and waits for it: false (after logging the
  // error) when the file could not be written.
  bool SaveCurrentProgress();
  // Takes the current progress and starts writing it on a background writer:
  // false at once when another game owns the data folder (a warning) or the
  // save file cannot be read (told once, at the load).
  bool BeginSaving();
  bool IsSaving() const { return m_Writing.Error.valid(); }
  // Without waiting: true when no save is under way, or the one begun last
  // has been written and the lasting storage holds it (in a browser page, the
  // browser's storage, a few milliseconds after the write), or failed. The
  // next stage is loaded only then. On fixed frames (headless, offscreen) it
  // waits for the write, so a run does not depend on the disk's speed.
  bool IsSaveSettled() const;
  // Waits for the save begun last; its outcome (true when nothing was pending
  // and the last save was written), a failed write logged as an error here.
  bool FinishSaving();
  // Deletes "<application data directory>/Resources/savedata.json", not the save file.
  void DeleteSaveData();
  bool IsSaveFileLocked() const;
  // A stage number beyond the quiz range table's records becomes 1 (warning).
  void CheckStageNumber(int32_t quizRangeRecordCount);

  std::string GetSavePath() const;

  void OnDestroyed() override;

 private:
  void TakeDataLock();
  bool OwnsDataFolder() const;
  void KeepRejectedFile(const std::string& path, const engine::FileText::Result& file);
  void SetProgressData();
  void SetSaveData();
  GameProgressData& Progress() const;

  std::optional<game::SaveData> m_SaveData;
  engine::Ref<GameProgressData> m_GameProgressData;
  bool m_IsSaveDataLoadComplete = false;
  std::optional<engine::ApplicationPaths::DataLock> m_DataLock;
  // The write under way: its error, empty when written. A copy of the manager
  // starts with none.
  struct PendingWrite {
    PendingWrite() = default;
    PendingWrite(const PendingWrite&) {}
    PendingWrite& operator=(const PendingWrite&) { return *this; }
    std::future<std::string> Error;
    std::string Path;
  };
  PendingWrite m_Writing;
  bool m_LastSaveOk = true;
  // Set while the save file is there but cannot be read: the reason.
  std::string m_UnreadableSave;
};

}  // namespace game

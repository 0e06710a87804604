#pragma once
// Moves the progress between GameProgressData and the save file
// "<persistent data directory>/savedata.json". GameInit has it load at every
// start of the game scene; StageManager has it save at the goal. Nothing else
// touches the file. Main thread, blocking file input and output.
//
// Loading never fails: an unreadable file installs the fresh record (stage 1,
// 0 diamonds, total 1) and is left alone until the next save. Values that the
// rest of the game cannot use are mended with a warning: negative counts load
// as 0, a stage number below 1 loads as 1, and CheckStageNumber (called once
// the quiz range table has loaded) turns a stage beyond the table into 1.
// Saving replaces the file atomically; a failed write is logged as an error
// naming the path and the reason, and the game goes on.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "game/data/GameProgressData.h"
#include "game/data/SaveData.h"
#include "game/frame/SingletonComponent.h"

namespace game {

class SaveDataManager : public SingletonComponent<SaveDataManager> {
 public:
  ENGINE_COMPONENT(SaveDataManager)
  static constexpr const char* SAVE_FILE_NAME = "savedata.json";

  void SetGameProgressData(GameProgressData* data) { m_GameProgressData.Reset(data); }
  bool IsSaveDataLoadComplete() const { return m_IsSaveDataLoadComplete; }
  void SetIsSaveDataLoadComplete(bool v) { m_IsSaveDataLoadComplete = v; }
  const std::optional<game::SaveData>& SaveData() const { return m_SaveData; }

  void LoadSaveData();
  // False (after logging the error) when the file could not be written.
  bool SaveCurrentProgress();
  // Deletes "<application data directory>/Resources/savedata.json", not the save file.
  void DeleteSaveData();
  bool IsSaveFileLocked() const;
  // A stage number beyond the quiz range table's records becomes 1 (warning).
  void CheckStageNumber(int32_t quizRangeRecordCount);

  std::string GetSavePath() const;

 private:
  void SetProgressData();
  void SetSaveData();
  GameProgressData& Progress() const;

  std::optional<game::SaveData> m_SaveData;
  engine::Ref<GameProgressData> m_GameProgressData;
  bool m_IsSaveDataLoadComplete = false;
};

}  // namespace game

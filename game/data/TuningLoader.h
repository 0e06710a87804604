#pragma once
// Reads the authored tuning values (content/Tuning/<Asset>.json, keys are the
// field names: "m_ForwardMoveSpeed", "m_SoundParamList", ...) into the shared
// tuning assets through the content reader, and runs their after-load steps.
// Every value carries its bounds (ContentLimits.h); a fault is a problem in
// the reader's format, for example
// "Tuning/PlayerData.json: m_Acceleration: missing key" (thrown as
// engine::ContentError in the game's mode, collected in the checker's).
// Object templates are named by their shared-asset name and must be
// registered before loading.
#include <string>

#include "engine/core/Asset.h"
#include "engine/resources/ContentReader.h"
#include "game/data/DiamondPatternData.h"
#include "game/data/ModelData.h"
#include "game/data/PlayerData.h"
#include "game/data/SoundTable.h"

namespace game {

class TuningLoader {
 public:
  static void LoadPlayerData(const engine::ContentNode& json, PlayerData& asset);
  static void LoadModelData(const engine::ContentNode& json, ModelData& asset, const engine::Assets& templates);
  static void LoadSoundTable(const engine::ContentNode& json, SoundTable& asset);
  static void LoadDiamondPatternData(const engine::ContentNode& json, DiamondPatternData& asset,
                                     const engine::Assets& templates);

  // Reads "Tuning/<name>" for the four assets (and GameProgressData/StageData
  // are added fresh), adding each asset to assets when it is not there yet.
  static void LoadAll(engine::Assets& assets);
  // Reads the resource "Tuning/<table>" (throws engine::ContentError when it
  // is missing, not a regular file, too large, too deep or malformed).
  static engine::ContentFile ReadTable(const std::string& table);
};

}  // namespace game

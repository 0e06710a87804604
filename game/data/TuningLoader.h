#pragma once
// Reads the authored tuning values (content/Tuning/<Asset>.json, keys are the
// field names: "m_ForwardMoveSpeed", "m_SoundParamList", ...) into the shared
// tuning assets and runs their after-load steps. Object templates are named
// by their shared-asset name and must be registered before loading. Every
// fault throws std::runtime_error naming the table and the key, for example
// "Tuning table \"PlayerData\": missing key \"m_Acceleration\"". Numbers must
// fit a float, integers must be JSON integers inside the 32-bit range.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "game/data/DiamondPatternData.h"
#include "game/data/ModelData.h"
#include "game/data/PlayerData.h"
#include "game/data/SoundTable.h"

namespace game {

class TuningLoader {
 public:
  static void LoadPlayerData(const nlohmann::json& json, PlayerData& asset);
  static void LoadModelData(const nlohmann::json& json, ModelData& asset, const engine::Assets& templates);
  static void LoadSoundTable(const nlohmann::json& json, SoundTable& asset);
  static void LoadDiamondPatternData(const nlohmann::json& json, DiamondPatternData& asset,
                                     const engine::Assets& templates);

  // Reads "Tuning/<name>" for the four assets (and GameProgressData/StageData
  // are added fresh), adding each asset to assets when it is not there yet.
  static void LoadAll(engine::Assets& assets);
  // Parses the text resource "Tuning/<table>"; throws when missing, not a
  // regular file, too large or malformed.
  static nlohmann::json ReadTable(const std::string& table);
  // Parses text as the table's JSON; throws naming the table, line, column
  // and reason for every error the JSON library raises.
  static nlohmann::json ParseTable(const std::string& table, const std::string& text);
};

}  // namespace game

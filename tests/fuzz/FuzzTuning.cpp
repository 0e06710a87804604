// The tuning tables: any bytes are parsed as a tuning table and loaded into
// each of the four tuning assets, against the template names the game
// registers; a fault may only be the loader's error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/core/ObjectTemplate.h"
#include "game/data/TuningLoader.h"
#include "game/data/TuningTemplates.h"

namespace {
const engine::Assets& Templates() {
  static const engine::Assets templates = [] {
    engine::Assets t;
    for (const char* name : game::DIAMOND_GROUP_TEMPLATE_NAMES) t.Add<engine::ObjectTemplate>(name, name);
    return t;
  }();
  return templates;
}

template <class Load>
void Try(Load load) {
  try {
    load();
  } catch (const std::runtime_error&) {     // the loader's errors
  } catch (const std::invalid_argument&) {  // a key listed twice, found by an after-load step
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SilenceLog();
  nlohmann::json json;
  try {
    json = game::TuningLoader::ParseTable("fuzz", fuzzsupport::Text(data, size));
  } catch (const std::runtime_error&) {
    return 0;
  }
  Try([&] {
    game::PlayerData asset;
    game::TuningLoader::LoadPlayerData(json, asset);
  });
  Try([&] {
    game::ModelData asset;
    game::TuningLoader::LoadModelData(json, asset, Templates());
  });
  Try([&] {
    game::SoundTable asset;
    game::TuningLoader::LoadSoundTable(json, asset);
  });
  Try([&] {
    game::DiamondPatternData asset;
    game::TuningLoader::LoadDiamondPatternData(json, asset, Templates());
  });
  return 0;
}
